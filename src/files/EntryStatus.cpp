/*
 * Turns an entry's status into the reason it is refused, or nothing, judging its kind before its
 * owner.
 */
#include "files/EntryStatus.h"

#include "texts/TextId.h"

namespace kwc2hx {

std::optional<Message> NotOwn(const EntryStatus& status, bool folder) {
  switch (status.kind) {
    case EntryKind::kNothing:
      return Message("IDS_IT_IS_GONE"_text);
    case EntryKind::kLink:
      return Message("IDS_IT_IS_A_LINK"_text);
    case EntryKind::kOther:
      if (!folder || !status.directory)
        return Message(folder ? "IDS_IT_IS_NOT_A_FOLDER"_text : "IDS_IT_IS_NOT_A_FILE"_text);
      break;
    default:
      if (folder) return Message("IDS_IT_IS_NOT_A_FOLDER"_text);
      break;
  }
  // Only an entry of the wanted kind gets here: another user's link is reported as a link.
  if (!status.ours) return Message("IDS_IT_IS_ANOTHER_USERS"_text);
  return std::nullopt;
}

}  // namespace kwc2hx
