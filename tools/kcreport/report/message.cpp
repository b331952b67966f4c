/*
 * Builds a line as a list of pieces in which two neighbours are never of the same kind: text joins
 * the last piece if that is of its kind, else it opens a new one, and empty text leaves the list
 * alone.
 */
#include "tools/kcreport/report/message.h"

#include <utility>

namespace kcreport {

Message& Message::add(Text own) {
    if (own.empty()) return *this;
    if (!pieces_.empty() && !pieces_.back().given) {
        pieces_.back().own += own;
    } else {
        Piece piece;
        piece.own = std::move(own);
        pieces_.push_back(std::move(piece));
    }
    return *this;
}

Message& Message::add_given(std::wstring words) {
    if (words.empty()) return *this;
    for (wchar_t& c : words) {
        if (c < 0x20) c = L'?';
    }
    if (!pieces_.empty() && pieces_.back().given) {
        pieces_.back().words += words;
    } else {
        Piece piece;
        piece.given = true;
        piece.words = std::move(words);
        pieces_.push_back(std::move(piece));
    }
    return *this;
}

Message& Message::add(const Message& other) {
    for (const Piece& piece : other.pieces_) {
        if (piece.given) {
            add_given(piece.words);
        } else {
            // Going through add() lets the first piece merge with the end of this message.
            add(piece.own);
        }
    }
    return *this;
}

}  // namespace kcreport
