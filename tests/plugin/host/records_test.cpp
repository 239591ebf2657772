// The shared records are whole on the host's side: this program links the record header and the
// platform but none of the plug-in, and still makes, walks and frees every kind of record. A virtual
// function of a record that needed the plug-in's code would stop this program from linking, in every
// build type.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "plugin/records/records.h"

namespace {

// The record is made and destroyed here, so each instantiation also needs its class's constructor
// and destructor at link time. Kind is called through a const reference to the shared base, as
// code that knows only the base would.
template <class Record> RecordKind KindOf() {
    const auto record = std::make_unique<Record>();
    return static_cast<const CResWin32Base&>(*record).Kind();
}

TEST(SharedRecords, EveryRecordClassNamesItsCodec) {
    struct Case {
        const char* name;
        RecordKind (*kind)();
        RecordKind expected;
    };
    const Case cases[] = {
        {"CResourceWin32", KindOf<CResourceWin32>, RecordKind::Raw},
        {"CAcceleratorWin32", KindOf<CAcceleratorWin32>, RecordKind::Raw},
        {"CDlgInitWin32", KindOf<CDlgInitWin32>, RecordKind::Raw},
        {"CImageWin32", KindOf<CImageWin32>, RecordKind::Image},
        {"CBitmapWin32", KindOf<CBitmapWin32>, RecordKind::Image},
        {"CCursorWin32", KindOf<CCursorWin32>, RecordKind::Image},
        {"CGroupCursorWin32", KindOf<CGroupCursorWin32>, RecordKind::Image},
        {"CIconWin32", KindOf<CIconWin32>, RecordKind::Image},
        {"CGroupIconWin32", KindOf<CGroupIconWin32>, RecordKind::Image},
        {"CDialogWin32", KindOf<CDialogWin32>, RecordKind::Dialog},
        {"CMenuWin32", KindOf<CMenuWin32>, RecordKind::Menu},
        {"CStringRes", KindOf<CStringRes>, RecordKind::StringBlock},
        {"CVersionWin32", KindOf<CVersionWin32>, RecordKind::Version},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind(), c.expected) << c.name;
}

// Gives a zero-filled new[] array that this test never frees: the record or node whose pointer
// field takes it becomes its owner.
BYTE* Block(std::size_t bytes) {
    BYTE* block = new BYTE[bytes];
    std::memset(block, 0, bytes);
    return block;
}

// Links the new record both ways: the item's list leads down to it and m_pItem leads back up. The
// tree owns the record, and the returned pointer serves only to fill and compare it.
template <class Record> Record* AddRecord(CResWin32Item& item, DWORD language) {
    auto* record = new Record;
    record->m_nLanguage = language;
    record->m_pItem = &item;
    item.m_lstRecords.AddTail(record);
    return record;
}

// Makes a new type node on each call without looking for one with the same id, so the test calls
// it once per type. A further record of the same item goes through AddRecord on the returned
// reference, as the two dialogs do.
CResWin32Item& AddItem(CContainerWin32& container, const CResId& type, const CResId& name) {
    auto* t = new CResWin32Type;
    t->m_bNumeric = type.m_bNumeric;
    t->m_nId = type.m_nId;
    t->m_strName = type.m_strName;
    t->m_pContainer = &container;
    container.m_lstTypes.AddTail(t);
    auto* item = new CResWin32Item;
    item->m_bNumeric = name.m_bNumeric;
    item->m_nId = name.m_nId;
    item->m_strName = name.m_strName;
    item->m_pType = t;
    t->m_lstItems.AddTail(item);
    return *item;
}

// A tree with every owned part a record can hold; the sanitizer build reports what its teardown
// leaks or frees twice.
TEST(SharedRecords, AHostBuiltTreeIsFoundAndFreedWhole) {
    auto* list = new T_LST_RES_CONTAINER;
    auto* container = new CContainerWin32;
    list->AddTail(container);

    CResWin32Item& dialogs = AddItem(*container, WORD(5), WORD(100));
    auto* english = AddRecord<CDialogWin32>(dialogs, 0x0409);
    auto* control = new CONTROL;
    control->m_wExtraCount = 4;
    control->m_pExtra = Block(4);
    english->m_lstControls.AddTail(control);
    english->m_pData = Block(16);
    auto* neutral = AddRecord<CDialogWin32>(dialogs, 0x0000);

    auto* menu = AddRecord<CMenuWin32>(AddItem(*container, WORD(4), WORD(1)), 0x0409);
    // The inner item sits in the popup's own child list, so a teardown that stopped at the top
    // list would leak it.
    menu->m_pItems = new T_LST_MENUITEM;
    auto* popup = new MENUITEM;
    popup->m_pChildren = new T_LST_MENUITEM;
    popup->m_pChildren->AddTail(new MENUITEM);
    menu->m_pItems->AddTail(popup);

    auto* version = AddRecord<CVersionWin32>(AddItem(*container, WORD(16), WORD(1)), 0x0409);
    version->m_root.m_pValue = Block(52);
    version->m_root.m_pChildren = new T_LST_KEYDATA;
    auto* child = new KEYDATA;
    child->m_pValue = Block(4);
    version->m_root.m_pChildren->AddTail(child);

    auto* data = AddRecord<CResourceWin32>(AddItem(*container, "MYDATA", "HELLO"), 0x0409);
    data->m_pData = Block(3);
    data->m_nSize = 3;

    EXPECT_EQ(container->Find(WORD(5), WORD(100), 0x0409, 0), english);
    EXPECT_EQ(container->Find(WORD(5), WORD(100), 0x0407, 0), nullptr);
    // Language 0x0407 is not in the item: with 0 as the last argument the search above gives null,
    // while 1 falls back to the 0x0000 record, not to the 0x0409 one added first.
    EXPECT_EQ(container->Find(WORD(5), WORD(100), 0x0407, 1), neutral);
    EXPECT_EQ(container->Find("MYDATA", "HELLO", 0x0409, 0), data);
    EXPECT_EQ(container->Find("MYDATA", "hello", 0x0409, 0), nullptr);
    EXPECT_EQ(version->GetContainer(), container);

    // The record pointers taken above end here, so the lookups have to come first. The list object
    // outlives its elements and needs its own delete.
    list->DeleteElements();
    EXPECT_EQ(list->GetCount(), 0u);
    delete list;
}

} // namespace
