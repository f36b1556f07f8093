// The names a save file carries besides its values: the library of the save
// class and the type names of its two list types. They depend on the runtime
// that wrote the file; a save read from a file is written back with the same names.
#pragma once

#include <string>

namespace sl::game {

struct NrbfDialect {
    /// Library record of the save class.
    std::string library = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// Type name of the lists of 32-bit integers.
    std::string intListType =
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    /// Type name of the lists of booleans.
    std::string boolListType =
        "System.Collections.Generic.List`1[[System.Boolean, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

    bool operator==(const NrbfDialect&) const = default;
};

}  // namespace sl::game
