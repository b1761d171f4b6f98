#pragma once

#include <string>

// The bytes of the game's own XML files. The XML library writes attribute
// and element text as it holds it, so bytes that came from outside (a
// nickname of the server's, a data file's text) could make a file that no
// reader accepts.
namespace RkXmlText {

// The printed document with every byte sequence that is not a character XML
// allows (ill-formed or overlong UTF-8, surrogates, control characters other
// than tab, line feed and carriage return, U+FFFE and U+FFFF) replaced by
// U+FFFD. Markup is plain ASCII and stays as it was.
std::string wellFormed(const std::string& printed);

}  // namespace RkXmlText
