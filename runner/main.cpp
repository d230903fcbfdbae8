// Process entry of kalrun.
#include <cstdio>

int main(int argc, char** argv) {
  (void)argc; (void)argv;
  std::puts("kalrun: not built yet");
  return 10;
}
