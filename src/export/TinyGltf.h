#pragma once

// tinygltf as this program uses it: models in memory only, no images, no file system. Every file that
// includes the library includes it through here, so that all see the same configuration.
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#ifndef TINYGLTF_USE_CPP14
#define TINYGLTF_USE_CPP14
#endif
#include <tiny_gltf.h>
