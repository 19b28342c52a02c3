#include "shell/LanguageResources.h"

#include "texts/TextNumber.h"
#include "texts/TextOrEnglish.h"

namespace kwc2hx {

namespace {

// The bytes of resource `name` of `type` stored under exactly `languageId`; nothing when there is none.
struct ResourceBytes {
  const void* data = nullptr;
  DWORD size = 0;
  bool empty() const { return data == nullptr; }
};

ResourceBytes FindExactly(HMODULE module, LPCWSTR type, LPCWSTR name, WORD languageId) {
  const HRSRC resource = FindResourceExW(module, type, name, languageId);
  if (resource == nullptr) return {};
  const HGLOBAL loaded = LoadResource(module, resource);
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr) return {};
  return {data, SizeofResource(module, resource)};
}

// String `id` in the block of 16 that holds it: each string is its length in UTF-16 units followed by
// them, and an id without a text is a length of 0.
std::wstring StringOf(HMODULE module, int id, WORD languageId) {
  const auto block = static_cast<WORD>(id / 16 + 1);
  const ResourceBytes bytes = FindExactly(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(block), languageId);
  const auto* unit = static_cast<const WCHAR*>(bytes.data);
  const WCHAR* const end = unit + bytes.size / sizeof(WCHAR);
  if (unit == nullptr) return {};
  for (int i = 0; i < id % 16; ++i) {
    if (unit >= end) return {};
    unit += 1 + *unit;
  }
  if (unit >= end || *unit > end - unit - 1) return {};
  return std::wstring(unit + 1, *unit);
}

std::string InCodePage(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<std::size_t>(needed), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
  return narrow;
}

ResourceBytes DialogOf(HMODULE module, int id, UserLanguage language) {
  return TextOrEnglish(language, [module, id](UserLanguage which) {
    return FindExactly(module, MAKEINTRESOURCEW(5), MAKEINTRESOURCEW(id), ResourceLanguageId(which));
  });
}

}  // namespace

std::string LoadTextFrom(HMODULE module, TextId text, UserLanguage language) {
  const int id = TextNumber(text);
  if (id <= 0 || id > 0xFFFF) return {};
  return InCodePage(TextOrEnglish(language, [module, id](UserLanguage which) {
    return StringOf(module, id, ResourceLanguageId(which));
  }));
}

std::vector<unsigned char> DialogTemplateFrom(HMODULE module, int id, UserLanguage language) {
  const ResourceBytes bytes = DialogOf(module, id, language);
  if (bytes.data == nullptr) return {};
  const auto* first = static_cast<const unsigned char*>(bytes.data);
  return std::vector<unsigned char>(first, first + bytes.size);
}

INT_PTR DialogBoxInLanguage(HMODULE module, int id, UserLanguage language, HWND owner, DLGPROC procedure,
                            LPARAM parameter) {
  const ResourceBytes bytes = DialogOf(module, id, language);
  if (bytes.data == nullptr) return -1;
  // The template is read in place: a loaded resource stays while its module does.
  return DialogBoxIndirectParamA(module, static_cast<LPCDLGTEMPLATEA>(bytes.data), owner, procedure,
                                 parameter);
}

}  // namespace kwc2hx
