#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/DesignFolder.h"
#include "host/HostError.h"
#include "texts/TextId.h"

namespace kwc2hx {

namespace {

Message SystemReason(int error) {
  return Message(std::string(std::strerror(error)));
}

}  // namespace

DesignFolder::DesignFolder(const std::string& design) {
  // The design is opened once here, so that a name the module could not read is told now, by this
  // program, rather than taken by the module for a design application that handed nothing over.
  const int file = ::open(design.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) throw HostError(Message("IDS_HOST_CANNOT_USE_DESIGN"_text, {design, SystemReason(errno)}));
  struct stat status {};
  const bool plain = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
  ::close(file);
  if (!plain)
    throw HostError(
        Message("IDS_HOST_CANNOT_USE_DESIGN"_text, {design, Message("IDS_HOST_NOT_A_FILE"_text)}));
  char* absolute = ::realpath(design.c_str(), nullptr);
  if (absolute == nullptr)
    throw HostError(Message("IDS_HOST_CANNOT_USE_DESIGN"_text, {design, SystemReason(errno)}));
  const std::string target = absolute;
  std::free(absolute);

  const char* temporary = std::getenv("TMPDIR");
  const std::string parent = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
  std::string pattern = parent + "/kwc2hx-host.XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes a new folder only this user may enter, so nothing found in it is anybody else's.
  if (::mkdtemp(name.data()) == nullptr) {
    throw HostError(Message("IDS_HOST_CANNOT_PLACE_DESIGN"_text, {parent, SystemReason(errno)}));
  }
  root_ = name.data();
  plugIns_ = root_ + "/PlugIns";
  exchange_ = plugIns_ + "/kwplugin.kwc";
  // A link rather than a copy: a design of a gigabyte is handed over at once, and as it is.
  if (::mkdir(plugIns_.c_str(), 0700) != 0 || ::symlink(target.c_str(), exchange_.c_str()) != 0) {
    const int error = errno;
    ::rmdir(plugIns_.c_str());
    ::rmdir(root_.c_str());
    throw HostError(Message("IDS_HOST_CANNOT_PLACE_DESIGN"_text, {parent, SystemReason(error)}));
  }
  ::setenv("KWFORGE_APPLICATIONPATH", root_.c_str(), 1);
}

DesignFolder::~DesignFolder() {
  ::unsetenv("KWFORGE_APPLICATIONPATH");
  // Only what was made here; a folder that something else was put into stays.
  ::unlink(exchange_.c_str());
  ::rmdir(plugIns_.c_str());
  ::rmdir(root_.c_str());
}

}  // namespace kwc2hx
