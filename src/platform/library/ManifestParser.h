#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/library/LibraryData.h"

namespace platform::library {

// Reads a library manifest: the XML text that lists the bitmaps, the symbols and the
// root's children. It checks the syntax: known elements and attributes only, each
// attribute once, numbers that are whole text and finite, counts within the limits as
// they grow. What the records mean (references, frame ranges) is LibraryValidator's.
//
//   <library>
//     <bitmaps>  <bitmap name image resolution? smoothing?/>*  </bitmaps>
//     <symbols>
//       <symbol class frames>
//         <label frame name/>*  <stop frame/>*
//         children in depth order, bottom first, each with its placements:
//         <bitmap ref name?> | <rectangle color width height name?> | <instance class name?>
//           <place first last a? b? c? d? tx? ty? alpha? visible?/>*
//       </symbol>*
//     </symbols>
//     <root>  <child name class a? b? c? d? tx? ty?/>*  </root>
//   </library>
//
// Absent optional values are the defaults: the identity matrix, alpha 1, visible,
// resolution 1, smoothing on, no name. Booleans are "true" or "false"; a colour is
// eight hexadecimal digits of unmultiplied AARRGGBB.
class ManifestParser {
public:
    // The records (without images), or none with the reason in `error`.
    static std::optional<LibraryData> parse(std::string_view xml, std::string& error);
};

}  // namespace platform::library
