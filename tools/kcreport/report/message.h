// A line the tool tells the user. Its own words are code page 936 text like
// every other text of the tool; words it did not choose (a path or an
// argument as the user typed it, the system's text for an error) stay the
// UTF-16 they came in, so no character is lost before the line is written
// (collect/console.h decides how, by where it goes).
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace kcreport {

class Message {
public:
    struct Piece {
        bool given = false;  // true: `words`, else `own`
        Text own;
        std::wstring words;
    };

    Message() = default;
    explicit Message(Text own) { add(std::move(own)); }

    Message& add(Text own);
    // A message is one line: control characters in the words show as '?'.
    Message& add_given(std::wstring words);
    Message& add(const Message& other);

    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    std::vector<Piece> pieces_;
};

}  // namespace kcreport
