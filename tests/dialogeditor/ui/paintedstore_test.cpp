// The stored forms of the painted control objects: round trips of every class, the older layouts they
// still read, damaged streams that end in an archive error, the mnemonics they give Check Hotkeys, and
// the bitmaps of the button family.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <random>

#include "dialogeditor/ui/btnctrlob.h"
#include "dialogeditor/ui/checkobex.h"
#include "dialogeditor/ui/comboob.h"
#include "dialogeditor/ui/editctrlob.h"
#include "dialogeditor/ui/listboxob.h"
#include "dialogeditor/ui/paintedcontrols.h"
#include "dialogeditor/ui/radioobex.h"
#include "formmodel/fontvalue.h"
#include "formmodel/serialtag.h"
#include "tests/formmodel/ui/formtest.h"

namespace {

// Without a target it creates the object and returns it. With one it fills the caller's object and
// returns null, which suits tests that look at fields the stream leaves alone. Leftover bytes are
// a failure, so a stream built by hand must match the layout exactly.
template <typename T> std::unique_ptr<T> Load(const std::vector<BYTE>& bytes, T* into = nullptr) {
    std::unique_ptr<T> made;
    if (!into) {
        made = std::make_unique<T>();
        into = made.get();
    }
    CArchive in(bytes);
    into->Serialize(in);
    EXPECT_EQ(in.GetRemaining(), 0u) << "every byte read";
    return made;
}

// The control part of an object as an older writer put it.
void WriteControlPart(CArchive& out) {
    // The base part is written by the current class. Only what follows it in each test is laid out
    // by hand in the older form.
    CHyperCtrl part;
    part.EnsureTracker();
    part.SetObjectRect(CRect(1, 2, 60, 22));
    part.Serialize(out);
}

// A font value without its tag and without the 0x22222222 block.
void WriteUntaggedFont(CArchive& out, LONG height, const char* face) {
    // The height is signed: -13 goes out as 0xFFFFFFF3 and must come back as -13. The 400 is the
    // normal font weight.
    out << DWORD(height) << DWORD(400) << BYTE(0) << BYTE(0) << BYTE(0);
    out.WriteString(face);
}

void WriteChoices(CArchive& out, std::initializer_list<const char*> texts) {
    // The count takes 16 bits, while every text is followed by a full 32-bit word. A reader that
    // mixes up the widths loses its place in all that follows.
    out << WORD(texts.size());
    for (const char* text : texts) {
        out.WriteString(text);
        out << DWORD(0);
    }
}

class PaintedStore : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Registration has to come first because the
    // tests create objects through their runtime class.
    static void SetUpTestSuite() { RegisterPaintedControlClasses(); }
};

// One object of every class with fields away from their defaults.
std::vector<std::unique_ptr<CHyperCtrl>> StoredSamples() {
    // The order is relied on elsewhere: one test picks the button, combo box and list box by the
    // indices 2, 3 and 5, and another compares the type names in this sequence.
    std::vector<std::unique_ptr<CHyperCtrl>> samples;
    auto check = std::make_unique<CCheckObEx>();
    check->TriState = painted::BS_AUTO3STATE;
    check->AlignTextLeft = painted::BS_LEFTTEXT | painted::BS_MULTILINE;
    check->Text = "&Remember me";
    check->ForeColor = RGB(1, 2, 3);
    samples.push_back(std::move(check));
    auto radio = std::make_unique<CRadioObEx>();
    radio->AlignTextLeft = painted::BS_LEFTTEXT;
    radio->ListItems.AddNew().text = "&First";
    radio->ListItems.AddNew().text = "Second";
    samples.push_back(std::move(radio));
    auto button = std::make_unique<CBtnCtrlOb>();
    button->Text = "&Apply";
    button->Default = CBtnCtrlOb::kDefPushButton;
    button->Layout = painted::kLayoutTop;
    button->ButtonShape = CBtnCtrlOb::kShapeActiveTab;
    samples.push_back(std::move(button));
    auto combo = std::make_unique<CComboOb>();
    combo->Accelerator = 'C';
    combo->UseColors = FALSE;
    combo->ExtraStyle = 0x40;
    combo->ListItems.AddNew().text = "Red";
    combo->NumDropped = 7;
    combo->Sort = painted::CBS_SORT;
    combo->ComboType = painted::CBS_DROPDOWN;
    samples.push_back(std::move(combo));
    auto edit = std::make_unique<CEditCtrlOb>();
    edit->Text = "Name";
    edit->Accelerator = 'N';
    edit->HelpButton = 1;
    edit->CaseOrPassword = painted::ES_PASSWORD;
    edit->Alignment = 2;
    edit->BorderDrawn = 0;
    edit->ReadOnly = painted::ES_READONLY;
    samples.push_back(std::move(edit));
    auto list = std::make_unique<CListBoxOb>();
    list->Text = "One\r\nTwo";
    list->Selection = 3;
    list->Sort = CListBoxOb::kSort;
    list->VerticalScroll = CListBoxOb::kVerticalBar;
    list->BorderDrawn = 0;
    samples.push_back(std::move(list));
    // What all classes share is set in one place. Fields left at their defaults would prove
    // little, since a reader that skipped them would still produce the right value.
    for (auto& sample : samples) {
        sample->EnsureTracker();
        sample->SetObjectRect(CRect(5, 6, 105, 30));
        sample->BackColor = RGB(200, 100, 50);
    }
    return samples;
}

} // namespace

// Comparing bytes covers every stored field at once, but it cannot reveal a field that is never
// written. The named fields checked afterwards close part of that gap.
TEST_F(PaintedStore, EveryClassComesBackAsStoredAndAsCopied) {
    for (const auto& sample : StoredSamples()) {
        SCOPED_TRACE(sample->GetRuntimeClass()->m_lpszClassName);
        const std::vector<BYTE> bytes = Store(*sample);
        // The object is created empty from the runtime class, so everything in the second byte
        // stream must have come from the first.
        std::unique_ptr<CObject> read(sample->GetRuntimeClass()->CreateObject());
        CArchive in(bytes);
        read->Serialize(in);
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(Store(*read), bytes) << "read back, it stores the same bytes";
        std::unique_ptr<CHyperOb> copy(sample->Clone());
        EXPECT_EQ(Store(*copy), bytes) << "a copy stores the same bytes";
    }
    const auto samples = StoredSamples();
    auto button = Load<CBtnCtrlOb>(Store(*samples[2]));
    EXPECT_EQ(button->Text, "&Apply");
    EXPECT_EQ(button->ButtonShape, CBtnCtrlOb::kShapeActiveTab);
    auto combo = Load<CComboOb>(Store(*samples[3]));
    EXPECT_EQ(combo->NumDropped, 7);
    EXPECT_EQ(combo->ComboType, DWORD(painted::CBS_DROPDOWN));
    EXPECT_EQ(combo->ListItems.GetSize(), 1u);
    auto list = Load<CListBoxOb>(Store(*samples[5]));
    // The entries are one text with a line break between them. The schema 2 case further down
    // shows the opposite, where the entries are not restored.
    EXPECT_EQ(list->Text, "One\r\nTwo") << "schema 3 restores the entries";
}

TEST_F(PaintedStore, OlderRadioGroups) {
    for (bool marker : {false, true}) {
        CArchive out;
        WriteControlPart(out);
        // Of the two colours the second is the one read into ForeColor. They differ so that
        // swapping them would be noticed.
        out << DWORD(painted::BS_LEFTTEXT) << DWORD(RGB(1, 1, 1)) << DWORD(RGB(2, 2, 2));
        WriteUntaggedFont(out, -13, "Arial");
        WriteChoices(out, {"&One", "Two"});
        // The word after the marker is 0, yet the style read is owner-drawn in both runs. The
        // stored word must be consumed but not taken over as it is.
        if (marker) out << CSerialMarker::kFirst << DWORD(0);
        auto radio = Load<CRadioObEx>(out.GetBuffer());
        EXPECT_EQ(radio->ButtonStyle, DWORD(painted::BS_OWNERDRAW))
            << "style 11 after either, marker " << marker;
        EXPECT_EQ(radio->AlignTextLeft, DWORD(painted::BS_LEFTTEXT));
        EXPECT_EQ(radio->ForeColor, RGB(2, 2, 2));
        EXPECT_EQ(radio->Font.GetLogFont()->lfHeight, -13);
        ASSERT_EQ(radio->ListItems.GetSize(), 2u);
        EXPECT_EQ(radio->ListItems.GetItem(0)->text, "&One");
    }
}

TEST_F(PaintedStore, OlderPushButtons) {
    for (bool marker : {false, true}) {
        CArchive out;
        WriteControlPart(out);
        out.WriteString("Cancel");
        WriteUntaggedFont(out, -11, "Arial");
        // The first word combines WS_DISABLED, 0x08000000, with the default button style, 1.
        // Masking the former leaves the 1 expected in Default.
        out << DWORD(0x08000001) << DWORD(-1) << DWORD(-1);
        CExtDib().Serialize(out);
        out << DWORD(painted::kLayoutLeft);
        // The marker brings the shape with it. Without it the stream ends after the layout and the
        // button keeps the ordinary shape.
        if (marker) out << CSerialMarker::kFirst << DWORD(CBtnCtrlOb::kShapeInactiveTab);
        auto button = Load<CBtnCtrlOb>(out.GetBuffer());
        EXPECT_EQ(button->Text, "Cancel");
        EXPECT_EQ(button->Default, 1u) << "WS_DISABLED is dropped";
        EXPECT_EQ(button->Layout, painted::kLayoutLeft);
        EXPECT_EQ(button->ButtonShape, marker ? CBtnCtrlOb::kShapeInactiveTab : CBtnCtrlOb::kShapeButton);
    }
}

TEST_F(PaintedStore, OlderCombosEditsAndLists) {
    // Combo box, untagged: no accelerator without the marker, no colours, Sort and ComboType kept.
    for (bool marker : {false, true}) {
        CArchive out;
        WriteControlPart(out);
        // Here the marker comes before the font instead of at the end. The reader has to tell it
        // from an untagged font, whose first word is the height, 0xFFFFFFF5 for -11.
        if (marker) out << CSerialMarker::kFirst << DWORD('X');
        WriteUntaggedFont(out, -11, "Arial");
        out << DWORD(0x40);
        WriteChoices(out, {"Red", "Green"});
        out << WORD(5);
        auto combo = Load<CComboOb>(out.GetBuffer());
        EXPECT_EQ(combo->Accelerator, marker ? DWORD('X') : 0u);
        EXPECT_EQ(combo->Sort, 0u);
        EXPECT_EQ(combo->ComboType, DWORD(painted::CBS_DROPDOWNLIST));
        EXPECT_EQ(combo->NumDropped, 5);
        EXPECT_EQ(combo->ListItems.GetSize(), 2u);
    }
    // Edit, untagged: case, alignment and border keep their defaults.
    {
        CArchive out;
        WriteControlPart(out);
        out.WriteString("Text");
        WriteUntaggedFont(out, -11, "Arial");
        // The second word ends up in HelpButton, and the third is the letter GetMnemonic returns.
        out << DWORD(0) << DWORD(1) << DWORD('T');
        auto edit = Load<CEditCtrlOb>(out.GetBuffer());
        EXPECT_EQ(edit->Text, "Text");
        EXPECT_EQ(edit->HelpButton, 1u);
        EXPECT_EQ(edit->GetMnemonic(), 'T');
        EXPECT_EQ(edit->CaseOrPassword, 0u);
        EXPECT_EQ(edit->Alignment, 0u);
        EXPECT_EQ(edit->BorderDrawn, DWORD(painted::WS_BORDER));
        EXPECT_EQ(edit->ReadOnly, 0u);
    }
    // List box, schema 2: the entries stay as they were; the border is read.
    {
        CArchive out;
        WriteControlPart(out);
        // The tag is the base value with the schema number in it, so changing the 2 selects
        // another layout for everything that follows.
        out << DWORD(CSerialTag::kTagBase | 2) << DWORD(0) << DWORD(1) << DWORD(-1) << DWORD(-1);
        CFontValue().Serialize(out);
        out << DWORD(2) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
        CListBoxOb list;
        // This layout carries no entries, so the text is set in advance: the reader must neither
        // clear nor replace it.
        list.Text = "kept";
        Load<CListBoxOb>(out.GetBuffer(), &list);
        EXPECT_EQ(list.Text, "kept");
        EXPECT_EQ(list.Selection, 2u);
        EXPECT_EQ(list.BorderDrawn, 0u);
    }
}

TEST_F(PaintedStore, DamagedStreamsEndInAnArchiveError) {
    // A fixed seed makes the same bytes break in every run, so a failure can be reproduced.
    std::mt19937 random(4242);
    int reads = 0;
    int refused = 0;
    for (const auto& sample : StoredSamples()) {
        const std::vector<BYTE> bytes = Store(*sample);
        std::vector<std::vector<BYTE>> damaged;
        // Cuts the stream short at growing distances: at every byte for the first 64, then every
        // second one, then every third. The early fields are covered densely without making a long
        // stream expensive.
        for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 64)
            damaged.emplace_back(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        // Every variant has one bit inverted, and every fourth also gets a byte of 0xFF, which
        // tends to turn counts and lengths into very large ones.
        for (int i = 0; i < 400; ++i) {
            std::vector<BYTE> flipped = bytes;
            const std::size_t at = random() % flipped.size();
            flipped[at] ^= BYTE(1u << (random() % 8));
            if (i % 4 == 0) flipped[random() % flipped.size()] = BYTE(0xFF);
            damaged.push_back(std::move(flipped));
        }
        for (std::vector<BYTE>& stream : damaged) {
            std::unique_ptr<CObject> object(sample->GetRuntimeClass()->CreateObject());
            CArchive in(std::move(stream));
            ++reads;
            // Only an archive error is an accepted refusal. Any other exception leaves the loop
            // and fails the test.
            try {
                object->Serialize(in);
                // A damaged stream may still be read to its end, so the pictures it produced are
                // prepared as well. That step must cope with them or raise the same error.
                if (auto* button = dynamic_cast<CBmpBtnOb*>(object.get())) button->LoadBitmaps();
            } catch (const CArchiveException& e) {
                ++refused;
                EXPECT_LE(e.GetOffset(), in.GetLength());
            }
        }
    }
    // Six classes with 400 altered streams each make 2400 reads, before the shortened ones are
    // counted.
    EXPECT_GT(reads, 2000);
    // The limit is low because much damage is harmless to the reader: a changed bit in a colour is
    // simply another colour.
    EXPECT_GT(refused, 100);
}

TEST_F(PaintedStore, MnemonicsForCheckHotkeys) {
    CRadioObEx radio;
    for (const char* caption : {"&One", "Two", "&help"})
        radio.ListItems.AddNew().text = caption;
    std::vector<WORD> found;
    EXPECT_EQ(radio.CollectMnemonics(found), 2);
    // The caption without an ampersand adds nothing, and the letters keep the case they were
    // written in.
    EXPECT_EQ(found, (std::vector<WORD>{'O', 'h'}));

    // A Cyrillic mnemonic (code page 1251) is above 0x7F and still collected.
    CCheckObEx check;
    LOGFONT font{};
    font.lfHeight = -11;
    font.lfCharSet = 204;
    check.SetFontFromLog(font);
    check.Text = "&\xC4\xE0\xEB\xE5\xE5";
    found.clear();
    EXPECT_EQ(check.CollectMnemonics(found), 1);
    // Where char is signed the byte is negative, and widening it directly would give 0xFFC4. The
    // expected 0x00C4 requires going through an unsigned byte.
    EXPECT_EQ(found, (std::vector<WORD>{0xC4}));

    CBtnCtrlOb button;
    button.Text = "Save &As";
    CComboOb combo;
    CEditCtrlOb edit;
    edit.Accelerator = 'E';
    // The calls below append to the same list, so it is emptied only once and the result shows the
    // order of the three objects.
    found.clear();
    button.CollectMnemonics(found);
    combo.CollectMnemonics(found);
    edit.CollectMnemonics(found);
    EXPECT_EQ(found, (std::vector<WORD>{'A', 'E'})) << "a combo box without an accelerator adds nothing";
}

TEST_F(PaintedStore, BitmapPairsMustBeSquareAndAlike) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto save = [&folder](const char* name, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path.toStdString();
    };
    const std::string square = save("on.bmp", 16, 16);
    const std::string short15 = save("off.bmp", 16, 15);
    const std::string square2 = save("off2.bmp", 16, 16);
    CCheckObEx check;
    ASSERT_TRUE(check.Bitmap.Load(square, CExtDib::KindLinked));
    ASSERT_TRUE(check.BitmapOffState.Load(short15, CExtDib::KindLinked));
    check.LoadBitmaps();
    // The first picture is square and would do by itself. It is dropped too, because the pair can
    // only be used together.
    EXPECT_FALSE(check.HasBitmaps()) << "16 x 16 and 16 x 15: both dropped";
    EXPECT_EQ(check.GetPrepared(0), nullptr);
    // Only the second picture is loaded again. The first value was kept when the pair was refused,
    // and LoadBitmaps builds the prepared pair anew from both.
    ASSERT_TRUE(check.BitmapOffState.Load(square2, CExtDib::KindLinked));
    check.LoadBitmaps();
    EXPECT_TRUE(check.HasBitmaps());
    EXPECT_EQ(check.GetPreparedSize(0), CSize(16, 16));
    CCheckObEx none;
    none.LoadBitmaps();
    EXPECT_FALSE(none.HasBitmaps()) << "no image: the standard glyph";
}

TEST_F(PaintedStore, TypeNamesAndNoLiveWindow) {
    const char* const names[] = {"CheckButton", "RadioButton", "Button", "ComboBox", "EditBox", "ListBox"};
    const auto samples = StoredSamples();
    // Fatal on purpose: the loop uses one index for both lists, so a class added to the samples
    // without a name must stop the test here.
    ASSERT_EQ(samples.size(), std::size(names));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(samples[i]->GetTypeName(), names[i]);
        EXPECT_TRUE(samples[i]->SuppressesLiveWindow()) << names[i];
        EXPECT_FALSE(samples[i]->CreateControl()) << names[i];
        EXPECT_FALSE(samples[i]->HasLiveWindow()) << names[i];
    }
    EXPECT_EQ(CCheckObEx().Text, "CheckButton") << "a new check box is captioned with its type name";
    EXPECT_EQ(CBtnCtrlOb().Text, "?");
}
