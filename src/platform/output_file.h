#pragma once
// Checks made before a command-line run writes its files, so that a file
// that cannot be written is reported before any work is done and before any
// answer is printed.

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Empty when a file can be written at path ("-", standard output, always
// can); otherwise a one-line reason. The check opens the file for appending,
// which leaves an existing file as it is, and removes a file it created.
QString CheckOutputWritable(const QString& path);

// Reads the device to its end into bytes, but never more than `cap` bytes,
// so that an endless input (/dev/zero) cannot fill the memory. False when the
// device holds more than cap bytes or fails to read.
bool ReadCapped(QIODevice& device, qint64 cap, QByteArray& bytes);
