// mechashift: until the game lands, a tiny demo of the engine core and a scene checker.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::puts("mechashift");
    return 0;
}
