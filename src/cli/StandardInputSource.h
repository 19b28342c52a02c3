#pragma once

#include <cstddef>
#include <optional>

#include "exchange/ExchangeSource.h"

namespace kwc2hx {

// The exchange file's bytes from standard input, read as the archive asks for them: a design piped in
// is never held twice, and its size is not known beforehand.
class StandardInputSource : public ExchangeSource {
 public:
  StandardInputSource();

  std::size_t Read(std::byte* buffer, std::size_t size) override;
  std::optional<Message> Error() const override { return error_; }

 private:
  std::optional<Message> error_;
};

}  // namespace kwc2hx
