#pragma once

namespace kwc2hx {

// How a field is stored in its record where the field's type alone does not say: the optional third
// argument a record's field table passes to its visitor.
enum class FieldForm {
  kAsTyped,      // an item of the field's own width
  kSixteenBits,  // a 16-bit value held in a 32-bit field, sign-extended where the field is signed
  kWithoutTag,   // a point whose tag is not in the record and stays 0
};

// What a field table's visitor looks like; it only names the call in Record's requirement.
struct AnyFieldVisit {
  template <typename Field>
  void operator()(const char* name, Field& field, FieldForm form = FieldForm::kAsTyped) const;
};

// A record with a field table: a static Fields(self, visit) that calls visit(name, field) or
// visit(name, field, form) for every field in record order, under the name the dump shows. The one
// table serves the dump, the test listings and random designs; reading stays with each record's
// Serialize, item by item.
template <typename T>
concept Record = requires(T& record) {
  T::Fields(record, AnyFieldVisit{});
};

}  // namespace kwc2hx
