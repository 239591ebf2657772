#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/arenascope.h"
#include "model/compacttext.h"
#include "model/dialogitem.h"
#include "model/dialogresource.h"
#include "model/menu.h"
#include "tests/model/resfakes.h"
#include "tests/support/fakes.h"

namespace {

const std::string kLong = "\"a text well beyond the fifteen bytes kept in place\"";

} // namespace

// A text longer than fits in place takes its bytes from the arena in force where it is made. The text
// never frees them (the sanitizer would report a free of memory malloc did not give); what it makes
// once no arena is in force (a copy, a growth beyond its room) is on the heap, is freed by the text and
// outlives the arena.
TEST(ArenaParts, LongTextsTakeTheirBytesFromTheArenaInForce) {
    CCompactText copied;
    {
        CArena arena;
        std::optional<CCompactText> kept, grown;
        {
            const CArenaScope scope(arena);
            kept.emplace(kLong);
            grown.emplace(kLong);
            const CCompactText inPlace("short");
            EXPECT_FALSE(arena.Owns(inPlace.data()));
            {
                const CArenaScope heap(nullptr); // a scope of no arena puts the heap back in force
                const CCompactText onHeap(kLong);
                EXPECT_FALSE(arena.Owns(onHeap.data()));
            }
            const CCompactText dropped(kLong); // goes while the arena is in force: its bytes stay
            EXPECT_TRUE(arena.Owns(dropped.data()));
        }
        ASSERT_TRUE(arena.Owns(kept->data()));
        copied = *kept;
        EXPECT_FALSE(arena.Owns(copied.data()));
        kept->assign(kLong.substr(0, 20)); // shorter: its room in the arena is used again
        EXPECT_TRUE(arena.Owns(kept->data()));
        EXPECT_EQ(*kept, kLong.substr(0, 20));
        grown->append(kLong); // beyond its room: to the heap, freed by the text (else a leak)
        EXPECT_FALSE(arena.Owns(grown->data()));
        EXPECT_EQ(*grown, kLong + kLong);
        const CCompactText moved(std::move(*kept)); // a move takes the arena's bytes along
        EXPECT_TRUE(arena.Owns(moved.data()));
        EXPECT_EQ(moved, kLong.substr(0, 20));
    }
    EXPECT_EQ(copied, kLong);
}

// A piece's symbol, a control's class and styles, and a menu's items and popups made while an arena
// is in force live in it with their texts, whatever kind of object holds them; parts made after the
// scope are on the heap. Every one goes with its object without a free of the arena's memory or a
// leak of the heap's, and copies taken outside the scope read the same once the arena is gone.
TEST(ArenaParts, PartsOfPiecesControlsAndMenusMadeInAScopeStayInItsArena) {
    CTestApp app;
    CTextPiece symbolCopy;
    CTransPiece itemTextCopy, styleCopy;
    {
        CArena arena;
        CTextPiece symbolPiece;
        auto* menu = CResourceObject::MakeInArena<CMenuResource>(arena, 0, Piece("IDR_MENU", "m.rc", 1));
        CDialogResource dialog(0, Piece("IDD_DIALOG", "d.rc", 1)); // a dialog of the heap
        CDialogItem* control = nullptr;
        {
            const CArenaScope scope(arena);
            symbolPiece = Piece("1000", "d.rc", 2);
            symbolPiece.SetSymbol("IDC_A_SYMBOL_LONGER_THAN_FIFTEEN");
            menu->BeginPopup(Piece("\"&File\"", "m.rc", 2, 11));
            menu->AddItem(Piece("40001", "m.rc", 3, 30), Piece(kLong, "m.rc", 3, 14));
            control = dialog.AddItem(Piece("CONTROL", "d.rc", 3), Piece("IDC_A", "d.rc", 3, 20));
            control->GetStyle().Copy(Piece("BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP", "d.rc", 3, 40));
        }
        EXPECT_TRUE(arena.Owns(&symbolPiece.GetSymbol()));
        EXPECT_TRUE(arena.Owns(symbolPiece.GetSymbol().data()));
        const CMenuPopup* popup =
            static_cast<const CMenuPopup*>(menu->GetRootPopup()->Children.front().get());
        const CMenuPart* item = popup->Children.front().get();
        EXPECT_TRUE(arena.Owns(menu->GetRootPopup()));
        EXPECT_TRUE(arena.Owns(popup));
        EXPECT_TRUE(arena.Owns(item));
        EXPECT_TRUE(arena.Owns(item->text.GetText().data()));
        EXPECT_TRUE(arena.Owns(&control->GetStyle()));
        EXPECT_TRUE(arena.Owns(control->GetStyle().GetText().data()));
        // Made after the scope: the heap's.
        menu->AddItem(Piece("40002", "m.rc", 4, 30), Piece(kLong, "m.rc", 4, 14));
        EXPECT_FALSE(arena.Owns(popup->Children.back().get()));
        EXPECT_FALSE(arena.Owns(popup->Children.back()->text.GetText().data()));
        control->GetClass().Copy(Piece("\"Button with a long class name\"", "d.rc", 3, 30));
        EXPECT_FALSE(arena.Owns(&control->GetClass()));

        symbolCopy = symbolPiece;
        itemTextCopy = item->text;
        styleCopy = CTransPiece(control->GetStyle());
        EXPECT_FALSE(arena.Owns(&symbolCopy.GetSymbol()));
        EXPECT_FALSE(arena.Owns(itemTextCopy.GetText().data()));
        delete menu;
    }
    EXPECT_EQ(symbolCopy.GetSymbol(), "IDC_A_SYMBOL_LONGER_THAN_FIFTEEN");
    EXPECT_EQ(symbolCopy.GetText(), "1000");
    EXPECT_EQ(itemTextCopy.GetText(), kLong);
    EXPECT_EQ(styleCopy.GetText(), "BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP");
}
