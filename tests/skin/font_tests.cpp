// The faces the skin draws its texts in, found on a system whatever its
// language: a Chinese face it lacks under any name gives way to another
// face with Chinese glyphs, never to one that would draw empty boxes.
#include "base/gbk_wide.h"
#include "base/win_handles.h"
#include "skin/paint.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Whether the installed face has a glyph for every character of `text`.
bool face_has_glyphs(const std::wstring& face, const std::wstring& text) {
    LOGFONTW wanted{};
    wanted.lfHeight = -16;
    lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
    win::unique_hfont font(::CreateFontIndirectW(&wanted));
    win::WindowDC screen(nullptr);
    if (!font || !screen) return false;
    win::SelectObjectScope selected(screen.get(), font.get());
    wchar_t chosen[LF_FACESIZE] = {};
    ::GetTextFaceW(screen.get(), LF_FACESIZE, chosen);
    if (lstrcmpiW(chosen, face.c_str()) != 0) return false;  // GDI put another face in its place
    std::vector<WORD> glyphs(text.size());
    if (::GetGlyphIndicesW(screen.get(), text.c_str(), int(text.size()), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) ==
        GDI_ERROR)
        return false;
    for (WORD glyph : glyphs)
        if (glyph == 0xFFFF) return false;
    return true;
}

TEST(Fonts, ChineseFacesAreFoundUnderAnyNameElseAnotherFaceWithTheGlyphs) {
    skin_test::start_engine();
    const std::wstring chinese = L"检测结果：建议装";
    // The design's face, as this system knows it (itself or what stands in for it).
    const std::wstring& song = skin::drawing_face("宋体");
    ASSERT_FALSE(song.empty());
    // A Chinese face no system has: another face that draws Chinese.
    const std::wstring& missing = skin::drawing_face("并不存在的字体");
    ASSERT_FALSE(missing.empty()) << "no face with Chinese glyphs found";
    EXPECT_TRUE(face_has_glyphs(missing, chinese)) << gbk::from_wide(missing);
    // A Latin face no system has: the toolkit's generic fallback takes over.
    EXPECT_TRUE(skin::drawing_face("No Such Face").empty());
}

}  // namespace
