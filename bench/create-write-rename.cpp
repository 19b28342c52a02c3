// The least a writer that stages its files must do: for each file of a manifest ("SIZE NAME" lines),
// create it exclusively in a staging folder inside DIR, write SIZE bytes in one call, close it, and
// rename it into DIR. bench/convert times it against the conversion of the same tree.
//   create-write-rename MANIFEST DIR
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ifstream manifest(argv[1]);
  const std::string dir = argv[2];
  const std::string staging = dir + "/.staging";
  if (::mkdir(dir.c_str(), 0777) != 0 || ::mkdir(staging.c_str(), 0777) != 0) return 1;
  std::vector<char> bytes;
  std::size_t size = 0;
  std::string name;
  std::vector<std::string> names;
  while (manifest >> size && std::getline(manifest >> std::ws, name)) {
    if (bytes.size() < size) bytes.resize(size, 'x');
    const std::string staged = staging + "/" + name;
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), size) != static_cast<ssize_t>(size) || ::close(fd) != 0) return 1;
    names.push_back(name);
  }
  for (const std::string& file : names) {
    if (std::rename((staging + "/" + file).c_str(), (dir + "/" + file).c_str()) != 0) return 1;
  }
  return ::rmdir(staging.c_str()) == 0 ? 0 : 1;
}
