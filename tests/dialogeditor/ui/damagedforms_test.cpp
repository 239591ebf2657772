// Stored forms of every object class of the dialog editor's statics and live windows: round trips
// through dynamic creation, and a few thousand damaged copies (cut short, bits flipped, words
// overwritten) each read or refused with an archive error, never read past their end.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <random>

#include "dialogeditor/ui/bitmapob.h"
#include "dialogeditor/ui/customob.h"
#include "dialogeditor/ui/graphicob.h"
#include "dialogeditor/ui/listctrlob.h"
#include "dialogeditor/ui/rectob.h"
#include "dialogeditor/ui/sliderob.h"
#include "dialogeditor/ui/staticobjects.h"
#include "dialogeditor/ui/tabctrlob.h"
#include "dialogeditor/ui/textob.h"
#include "platform/framework/painterdc.h"

namespace {

// Builds one object of each class under test and hands ownership to the caller. Some get texts, an
// accelerator or list entries so that they differ from a freshly created object, while the last
// two stay at their defaults.
std::vector<std::unique_ptr<CHyperOb>> DamagedSamples() {
    std::vector<std::unique_ptr<CHyperOb>> samples;
    auto text = std::make_unique<CTextOb>();
    text->Text = "&File name:";
    text->HatchStyle = 3;
    samples.push_back(std::move(text));
    auto frame = std::make_unique<CRectOb>();
    frame->Text = "Options";
    samples.push_back(std::move(frame));
    auto picture = std::make_unique<CBitmapOb>();
    picture->Bitmap.Load("*27915", CExtDib::KindOwned);
    samples.push_back(std::move(picture));
    auto slider = std::make_unique<CSliderOb>();
    slider->Accelerator = 'S';
    samples.push_back(std::move(slider));
    auto tab = std::make_unique<CTabCtrlObEx>();
    tab->ListItems.AddNew().text = "General";
    tab->ListItems.AddNew().text = "Advanced";
    samples.push_back(std::move(tab));
    samples.push_back(std::make_unique<CListCtrlObEx>());
    samples.push_back(std::make_unique<CCustomOb>());
    for (auto& sample : samples) {
        sample->EnsureTracker();
        // The rectangle lies inside the 64 x 64 image that ReadBack draws on.
        sample->SetObjectRect(CRect(3, 4, 50, 40));
    }
    return samples;
}

// Each call uses an archive of its own, so the result depends on this one object and two stores of
// equal objects can be compared byte by byte.
std::vector<BYTE> StoreWritten(CObject& object) {
    CArchive out;
    out.WriteObject(&object);
    return out.GetBuffer();
}

// Reads one object; an archive error is a clean refusal. What was read is drawn when asked: whatever
// its stored sizes and counts, drawing ends.
void ReadBack(const std::vector<BYTE>& bytes, bool draw = false) {
    CArchive in(bytes);
    std::unique_ptr<CObject> object;
    try {
        // Asking for the base class lets one call read each of the sample classes, as the stored
        // form itself decides which is created.
        object.reset(in.ReadObject(RUNTIME_CLASS(CHyperOb)));
    } catch (const CArchiveException&) {
        // Only an archive error counts as a refusal. Any other exception leaves the function and
        // fails the test.
        return;
    }
    // The cast also covers a null object, which gives null and is not drawn.
    auto* drawn = dynamic_cast<CHyperOb*>(object.get());
    if (!draw || !drawn) return;
    QImage image(64, 64, QImage::Format_RGB32);
    QPainter painter(&image);
    CPainterDC dc(painter);
    drawn->Draw(dc);
}

} // namespace

TEST(StoredObjects, RoundTripThroughDynamicCreation) {
    // Registration has to come before reading, since ReadObject creates objects by their stored
    // class.
    RegisterStaticObjectClasses();
    for (auto& sample : DamagedSamples()) {
        const std::vector<BYTE> bytes = StoreWritten(*sample);
        CArchive in(bytes);
        std::unique_ptr<CObject> object(in.ReadObject(RUNTIME_CLASS(CHyperOb)));
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetRuntimeClass(), sample->GetRuntimeClass());
        // Nothing may be left over: reading must consume exactly what storing wrote.
        EXPECT_EQ(in.GetRemaining(), 0u) << sample->GetRuntimeClass()->m_lpszClassName;
        // Storing the copy again compares everything in the stored form at once, without naming a
        // single field.
        EXPECT_EQ(StoreWritten(*object), bytes)
            << sample->GetRuntimeClass()->m_lpszClassName << " reads back the same";
    }
}

TEST(StoredObjects, DamagedCopiesAreReadOrRefused) {
    RegisterStaticObjectClasses();
    // The fixed seed gives the same sequence on each run, so a copy that fails can be produced
    // again.
    std::mt19937 random(50);
    int copies = 0;
    for (auto& sample : DamagedSamples()) {
        const std::vector<BYTE> bytes = StoreWritten(*sample);
        // Starts with an empty archive and grows by three bytes, always stopping short of the full
        // form.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 3, ++copies)
            ReadBack(std::vector<BYTE>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
        for (int round = 0; round < 400; ++round, ++copies) {
            std::vector<BYTE> damaged = bytes;
            const std::size_t at = random() % damaged.size();
            // Odd rounds flip a single bit. Even rounds overwrite up to four bytes with 0xFF,
            // fewer when the position is close to the end.
            if (round % 2)
                damaged[at] ^= BYTE(1u << (random() % 8));
            else
                for (std::size_t i = at; i < std::min(at + 4, damaged.size()); ++i)
                    damaged[i] = 0xFF;
            // Draws one round in ten, which makes 40 of the 400 for each sample.
            ReadBack(damaged, round % 10 == 0);
        }
    }
    // Seven samples of 400 rounds make 2800 before the cuts are counted, so this fails if samples
    // or rounds drop out.
    EXPECT_GT(copies, 2000);
}
