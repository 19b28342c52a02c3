// The least a writer that stages its files must do: for each file of a manifest ("SIZE NAME" lines),
// create it exclusively in a staging folder inside DIR, write SIZE bytes in one call, close it, and
// rename it into DIR. bench/convert times it against the conversion of the same tree.
//   create-write-rename MANIFEST DIR [THREADS]
// With THREADS > 1 the files are created and renamed by that many threads, each taking every THREADS-th
// file: the most a writer on several threads could gain here.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  std::ifstream manifest(argv[1]);
  const std::string dir = argv[2];
  const int threads = argc == 4 ? std::atoi(argv[3]) : 1;
  if (threads < 1) return 2;
  const std::string staging = dir + "/.staging";
  if (::mkdir(dir.c_str(), 0777) != 0 || ::mkdir(staging.c_str(), 0777) != 0) return 1;
  std::vector<std::size_t> sizes;
  std::vector<std::string> names;
  std::size_t size = 0, largest = 0;
  std::string name;
  while (manifest >> size && std::getline(manifest >> std::ws, name)) {
    sizes.push_back(size);
    names.push_back(name);
    if (size > largest) largest = size;
  }
  const std::vector<char> bytes(largest, 'x');
  std::atomic<bool> failed{false};
  const auto create = [&](int first) {
    for (std::size_t i = first; i < names.size(); i += threads) {
      const std::string staged = staging + "/" + names[i];
      const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, bytes.data(), sizes[i]) != static_cast<ssize_t>(sizes[i]) || ::close(fd) != 0)
        failed = true;
    }
  };
  const auto rename = [&](int first) {
    for (std::size_t i = first; i < names.size(); i += threads) {
      if (std::rename((staging + "/" + names[i]).c_str(), (dir + "/" + names[i]).c_str()) != 0) failed = true;
    }
  };
  for (const std::function<void(int)>& step :
       {std::function<void(int)>(create), std::function<void(int)>(rename)}) {
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(step, t);
    step(0);
    for (std::thread& worker : workers) worker.join();
  }
  return !failed && ::rmdir(staging.c_str()) == 0 ? 0 : 1;
}
