// Saving a component's published properties to a stream and loading them back, in the textual
// form-file notation:
//   object ZoRTF1: TZoRTF
//     OutFile = 'outfile.doc'
//     VarList.Strings = (
//       'Total=0')
//     Options = [zoGraphicsBinary, zoDotAsColon]
//     VarDataTypes = {
//       0100000001000000}
//   end
// A component describes its properties once, in DefineProperties, to a filer that either writes
// the current values or hands the stored values back to the setters.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/object.h"
#include "platform/stream.h"
#include "platform/string_list.h"

namespace zortf {

class TFiler {
 public:
  virtual ~TFiler() = default;
  virtual void StringProperty(std::string_view name, const String& value,
                              const std::function<void(const String&)>& set) = 0;
  virtual void IntegerProperty(std::string_view name, int64_t value,
                               const std::function<void(int64_t)>& set) = 0;
  virtual void BooleanProperty(std::string_view name, bool value, const std::function<void(bool)>& set) = 0;
  // A set of enumeration members, bit i standing for memberNames[i].
  virtual void SetProperty(std::string_view name, std::span<const std::string_view> memberNames,
                           uint32_t bits, const std::function<void(uint32_t)>& set) = 0;
  // A string list, stored as <name>.Strings; reading replaces the entries.
  virtual void StringsProperty(std::string_view name, const TStringList& value,
                               const std::function<void(const TStringList&)>& set) = 0;
  // A reference to another component, stored by its name.
  virtual void ComponentProperty(std::string_view name, const TComponent* value,
                                 const std::function<void(TComponent*)>& set) = 0;
  // Binary data, always stored: write puts the bytes into the stream, read takes them from it.
  virtual void BinaryProperty(std::string_view name, const std::function<void(TStream&)>& read,
                              const std::function<void(TStream&)>& write) = 0;
};

// Writes the component as "object <Name>: <className>" with its properties.
void SaveComponent(TStream& stream, TComponent& component, std::string_view className);

// Finds a referenced component by name; none when it does not exist.
using TComponentResolver = std::function<TComponent*(const String& name)>;

// Reads a component written by SaveComponent into component (its name included). Raises
// EReadError for malformed text, a different class name, or a property the component lacks.
void LoadComponent(TStream& stream, TComponent& component, std::string_view className,
                   const TComponentResolver& resolve = {});

}  // namespace zortf
