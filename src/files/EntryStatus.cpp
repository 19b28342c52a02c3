#include "files/EntryStatus.h"

#include "texts/TextIds.h"

namespace kwc2hx {

std::optional<Message> NotOwn(const EntryStatus& status, bool folder) {
  switch (status.kind) {
    case EntryKind::kNothing:
      return Message(IDS_IT_IS_GONE);
    case EntryKind::kLink:
      return Message(IDS_IT_IS_A_LINK);
    case EntryKind::kOther:
      if (!folder || !status.directory)
        return Message(folder ? IDS_IT_IS_NOT_A_FOLDER : IDS_IT_IS_NOT_A_FILE);
      break;
    default:
      if (folder) return Message(IDS_IT_IS_NOT_A_FOLDER);
      break;
  }
  if (!status.ours) return Message(IDS_IT_IS_ANOTHER_USERS);
  return std::nullopt;
}

}  // namespace kwc2hx
