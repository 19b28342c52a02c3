// The library's one definition. Its writer names std::ofstream even without a file system.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "export/TinyGltf.h"
