// The least a writer that stages its files must do: for each file of a manifest ("SIZE NAME" lines),
// create it exclusively in a staging folder inside DIR, write SIZE bytes in one call, close it, and
// rename it into DIR. bench/convert times it against the conversion of the same tree.
//   create-write-rename MANIFEST DIR [THREADS] [FLUSH]
// DIR may hold the files already: they are then replaced, as a conversion over an existing project
// replaces them. With THREADS > 1 the files are created and renamed by that many threads, each taking
// every THREADS-th file: the most a writer on several threads could gain here.
// FLUSH makes the loop durable before its renames, as the converter is:
//   none      nothing reaches the disk on purpose (the default);
//   syncfs    one syncfs over the file system once every file is written, then the directory;
//   writeout  each file's write-out started as it is closed (sync_file_range), then as syncfs.
// It prints the seconds each step took: "stage S flush F rename R".
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 5) return 2;
  std::ifstream manifest(argv[1]);
  const std::string dir = argv[2];
  const int threads = argc >= 4 ? std::atoi(argv[3]) : 1;
  const std::string flush = argc == 5 ? argv[4] : "none";
  if (threads < 1 || (flush != "none" && flush != "syncfs" && flush != "writeout")) return 2;
  const bool writeOut = flush == "writeout";
  const std::string staging = dir + "/.staging";
  if ((::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) || ::mkdir(staging.c_str(), 0777) != 0) return 1;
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
      if (fd < 0 || ::write(fd, bytes.data(), sizes[i]) != static_cast<ssize_t>(sizes[i])) failed = true;
      if (fd >= 0 && writeOut) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      if (fd >= 0 && ::close(fd) != 0) failed = true;
    }
  };
  const auto rename = [&](int first) {
    for (std::size_t i = first; i < names.size(); i += threads) {
      if (std::rename((staging + "/" + names[i]).c_str(), (dir + "/" + names[i]).c_str()) != 0) failed = true;
    }
  };
  const auto run = [&](const std::function<void(int)>& step) {
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t) workers.emplace_back(step, t);
    step(0);
    for (std::thread& worker : workers) worker.join();
  };
  const auto seconds = [](auto from, auto to) { return std::chrono::duration<double>(to - from).count(); };
  const auto start = std::chrono::steady_clock::now();
  run(create);
  const auto staged = std::chrono::steady_clock::now();
  if (flush != "none") {
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::syncfs(folder) != 0 || ::fsync(folder) != 0) failed = true;
    if (folder >= 0) ::close(folder);
  }
  const auto flushed = std::chrono::steady_clock::now();
  run(rename);
  const auto renamed = std::chrono::steady_clock::now();
  std::printf("stage %.3f flush %.3f rename %.3f\n", seconds(start, staged), seconds(staged, flushed),
              seconds(flushed, renamed));
  return !failed && ::rmdir(staging.c_str()) == 0 ? 0 : 1;
}
