#pragma once
// A figure (a recording at its own size, such as the rating curve) saved as
// a file or put on the clipboard, through the same player and EMF writer as
// the drawings. Files are written through a save file, so a failure leaves
// no truncated file and an existing file as it was.

#include <QString>

#include "platform/recording.h"

class QMimeData;

// Writes the figure by the file's extension: ".png" an image at 96 dpi on
// white, ".emf" an enhanced metafile, ".pdf" a vector PDF page of the
// figure's own size with the document title. Empty text on success, else
// the reason in Japanese.
QString SaveFigure(const Recording& figure, const QString& path, const QString& title);

// The figure for the clipboard: the EMF bytes under the metafile formats
// other programs paste, and its image.
QMimeData* FigureMimeData(const Recording& figure);
