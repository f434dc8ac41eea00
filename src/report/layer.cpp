// Layer placeholder until its first module lands.
