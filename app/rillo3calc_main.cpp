#include <cstdio>

int main() {
  std::fputs("rillo3calc: not yet available\n", stderr);
  return 2;
}
