/*
 * Converts between JSON values and typed fields for the FieldCodec templates. Readers check the
 * JSON kind first and report problems to the ReadContext instead of throwing, so one load can
 * collect several errors. Enums and records are looked up by type in the registry; records then go
 * field by field through their TypeInfo. When a record type is not registered, reading reports to
 * the context, while writing and copying log an error.
 */
#include "engine/core/field_codec.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine::detail {
namespace {

// A number that is an exact integer (2 and 2.0 both count).
bool AsInteger(const nlohmann::json& value, long long& out) {
  if (value.is_number_integer()) {
    // An unsigned value above the long long maximum would turn negative in the conversion below,
    // so it is refused.
    if (value.is_number_unsigned() &&
        value.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      return false;
    out = value.get<long long>();
    return true;
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Rejects fractions, NaN and infinities. The limit stays just below 2^53 (about 9.007e15), up
    // to which a double holds every integer exactly.
    if (std::floor(d) != d || std::abs(d) > 9.0e15) return false;
    out = static_cast<long long>(d);
    return true;
  }
  return false;
}

}  // namespace

void ReadBool(const nlohmann::json& value, bool& out, ReadContext& ctx) {
  if (!value.is_boolean()) {
    ctx.Error("expected true or false, got " + ReadContext::KindOf(value));
    return;
  }
  out = value.get<bool>();
}

void ReadInt(const nlohmann::json& value, int& out, ReadContext& ctx) {
  long long v = 0;
  if (!AsInteger(value, v)) {
    ctx.Error("expected an integer, got " +
              (value.is_number() ? "the number " + value.dump() : ReadContext::KindOf(value)));
    return;
  }
  // AsInteger accepts the whole long long range, so 3000000000 gets this far and is refused here
  // instead of wrapping.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
    ctx.Error("integer " + value.dump() + " is out of range");
    return;
  }
  out = static_cast<int>(v);
}

void ReadFloat(const nlohmann::json& value, float& out, ReadContext& ctx) {
  // Integers count as numbers too, so 2 is accepted as well as 2.0.
  if (!value.is_number()) {
    ctx.Error("expected a number, got " + ReadContext::KindOf(value));
    return;
  }
  out = value.get<float>();
}

void ReadDouble(const nlohmann::json& value, double& out, ReadContext& ctx) {
  if (!value.is_number()) {
    ctx.Error("expected a number, got " + ReadContext::KindOf(value));
    return;
  }
  out = value.get<double>();
}

void ReadString(const nlohmann::json& value, std::string& out, ReadContext& ctx) {
  if (!value.is_string()) {
    ctx.Error("expected a string, got " + ReadContext::KindOf(value));
    return;
  }
  out = value.get<std::string>();
}

// Elements are stored as they are read, so after a false return `out` may be partly filled. The
// vector and colour codecs therefore read into a scratch array and use it only on true. When the
// optional last number is absent, its slot keeps what the caller put there, such as alpha 1 for
// Color.
bool ReadFloats(const nlohmann::json& value, float* out, size_t count, bool optionalLast,
                ReadContext& ctx) {
  std::string expected = "an array of " +
                         (optionalLast ? std::to_string(count - 1) + " or " : std::string()) +
                         std::to_string(count) + " numbers";
  if (!value.is_array()) {
    ctx.Error("expected " + expected + ", got " + ReadContext::KindOf(value));
    return false;
  }
  if (value.size() != count && !(optionalLast && value.size() == count - 1)) {
    ctx.Error("expected " + expected + ", got " + std::to_string(value.size()));
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      // A named local, so it is still alive when Error runs.
      auto at = ctx.At(i);
      ctx.Error("expected a number, got " + ReadContext::KindOf(value[i]));
      ok = false;
      // Goes on to the remaining elements so that each bad one is reported.
      continue;
    }
    out[i] = value[i].get<float>();
  }
  return ok;
}

void ReadColor32(const nlohmann::json& value, Color32& out, ReadContext& ctx) {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    ctx.Error("expected an array of 3 or 4 integers 0..255, got " +
              (value.is_array() ? std::to_string(value.size()) : ReadContext::KindOf(value)));
    return;
  }
  // Alpha starts at 255, so [255, 128, 0] becomes (255, 128, 0, 255).
  uint8_t parts[4] = {0, 0, 0, 255};
  bool ok = true;
  for (size_t i = 0; i < value.size(); ++i) {
    long long v = 0;
    // 128.0 passes as an integer; 0.5, -1 and 256 do not.
    if (!AsInteger(value[i], v) || v < 0 || v > 255) {
      auto at = ctx.At(i);
      ctx.Error("expected an integer 0..255, got " +
                (value[i].is_number() ? value[i].dump() : ReadContext::KindOf(value[i])));
      ok = false;
      continue;
    }
    parts[i] = static_cast<uint8_t>(v);
  }
  // Assigned only when every component was good, so a failed read leaves the old colour whole.
  if (ok) out = Color32(parts[0], parts[1], parts[2], parts[3]);
}

nlohmann::json WriteFloats(const float* values, size_t count) {
  nlohmann::json out = nlohmann::json::array();
  for (size_t i = 0; i < count; ++i) out.push_back(values[i]);
  return out;
}

// Strings need a registered enum, since names come from its EnumInfo. Numbers work without
// registration and are not checked against the known values; they only have to fit an int.
bool ReadEnum(const std::type_info& type, const nlohmann::json& value, int& out, ReadContext& ctx) {
  const EnumInfo* info = ctx.registry().FindEnum(type);
  std::string name = info ? info->name : ctx.registry().NameOf(type);
  if (value.is_string()) {
    if (!info) {
      ctx.Error("enum " + name + " is not registered, so its values cannot be named");
      return false;
    }
    if (const int* v = info->ValueOf(value.get<std::string>())) {
      out = *v;
      return true;
    }
    ctx.Error("unknown " + name + " value '" + value.get<std::string>() + "'");
    return false;
  }
  long long v = 0;
  if (!AsInteger(value, v) || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max()) {
    ctx.Error("expected a " + name + " name or number, got " +
              (value.is_number() ? value.dump() : ReadContext::KindOf(value)));
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

// Falls back to the plain number when the enum is unregistered or the value has no name; ReadEnum
// accepts that form too.
nlohmann::json WriteEnum(const std::type_info& type, int value, const TypeRegistry& registry) {
  if (const EnumInfo* info = registry.FindEnum(type))
    if (const std::string* name = info->NameOf(value)) return *name;
  return value;
}

namespace {
// Null also for a type registered as something other than a record, so callers treat both cases
// alike.
const TypeInfo* RecordInfo(const std::type_info& type, const TypeRegistry& registry) {
  const TypeInfo* info = registry.Find(std::type_index(type));
  return info && info->kind() == TypeInfo::Kind::Record ? info : nullptr;
}
}  // namespace

// `out` must point to an object of exactly `type`, because the type is erased here. Fields are
// read in place: those the JSON leaves out keep their current values, and those read before an
// error stay changed.
void ReadRecord(const std::type_info& type, const nlohmann::json& value, void* out,
                ReadContext& ctx) {
  const TypeInfo* info = RecordInfo(type, ctx.registry());
  if (!info) {
    ctx.Error("record type " + ctx.registry().NameOf(type) + " is not registered");
    return;
  }
  if (!value.is_object()) {
    ctx.Error("expected an object (" + info->name() + "), got " + ReadContext::KindOf(value));
    return;
  }
  for (auto& [key, item] : value.items()) {
    auto at = ctx.At(key);
    // An unknown key is reported and the loop continues, so the other fields are still read.
    if (!info->ReadField(key, item, out, ctx))
      ctx.Error("unknown field '" + key + "' of " + info->name());
  }
}

// An unregistered type yields an empty object, so the result is an object in either case.
nlohmann::json WriteRecord(const std::type_info& type, const void* value, WriteContext& ctx) {
  nlohmann::json out = nlohmann::json::object();
  if (const TypeInfo* info = RecordInfo(type, ctx.registry()))
    info->WriteFields(value, out, ctx);
  else
    Log::Error("Record type " + ctx.registry().NameOf(type) + " is not registered; written as {}.");
  return out;
}

// Copying through the registry lets each field use the CopyContext, which remaps references to
// objects copied along. For an unregistered type `to` is left as it was.
void CopyRecord(const std::type_info& type, const void* from, void* to, CopyContext& ctx) {
  if (const TypeInfo* info = RecordInfo(type, ctx.registry()))
    info->CopyFields(from, to, ctx);
  else
    Log::Error("Record type " + ctx.registry().NameOf(type) +
               " is not registered; it is not copied.");
}

}  // namespace engine::detail
