#pragma once
// The Japanese faces the drawings and reports ask for by name, and the
// installed faces that stand in for them where they are missing.

// Registers the substitutions once; call after the Gui application exists.
void RegisterFontSubstitutions();
