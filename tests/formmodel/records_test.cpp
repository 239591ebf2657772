/*
 * Checks the rules of the value, list, layer, snap point, object array and settings classes on
 * objects built in memory, mostly with tables of cases run in a loop. A value record is filled by
 * Set or Serialize; references and events then work through the owner given to Resolve, whose fake
 * view leads to a fake variable server. List tests compare, copy and write whole lists, and
 * counted destructors show who owns an object. Tests build their own objects, except that the
 * settings are one object shared by the process, whose defaults must still be untouched when their
 * test runs.
 */
#include <gtest/gtest.h>

#include "formmodel/choicefmt.h"
#include "formmodel/equationvalue.h"
#include "formmodel/formsettings.h"
#include "formmodel/layerfmt.h"
#include "formmodel/localfmt.h"
#include "formmodel/objectarray.h"
#include "formmodel/snappoints.h"
#include "resources/stringids.h"
#include "tests/formmodel/fakeformview.h"

namespace {

// A form view with a variable server of one variable (id 7: long 42) and one named command.
class FakeVariable : public IFormVariable {
public:
    // Can be changed during a test, to see how a record reacts when its variable is of another
    // type.
    DWORD type = CLocalVar::typeLong;
    DWORD GetTypeCode() const override { return type; }
    // The three getters give answers that cannot be mistaken for one another, so a test sees which
    // one was used.
    LONG GetInteger() const override { return 42; }
    double GetDouble() const override { return 4.5; }
    std::string GetText(const char*) const override { return "forty-two"; }
};
class FakeServer : public IVariableServer {
public:
    FakeVariable variable;
    UINT ran = 0;
    // The pointer refers to a member of the server, so the server has to outlive every record
    // resolved through it.
    IFormVariable* FindVariable(LONG id, LONG) override { return id == 7 ? &variable : nullptr; }
    std::string GetVariableName(LONG id) override { return id == 7 ? "Count" : ""; }
    BOOL FindCommandName(UINT command, std::string& name) override {
        if (command != 100) return FALSE;
        name = "Refresh";
        return TRUE;
    }
    // Only notes the command; 0 means that none was run.
    void RunCommand(UINT command, CHyperBaseOb*) override { ran = command; }
};
} // namespace

TEST(ValueRecord, NewRecordIsTheConstantZero) {
    CEquationValue value;
    EXPECT_EQ(value.GetLong(), 0);
    EXPECT_EQ(value.GetDouble(), 0.0);
    EXPECT_EQ(value.GetText(nullptr), "0.0");
    EXPECT_TRUE(value.HasNoAction());
    EXPECT_EQ(value.GetDisplayText(nullptr), "0.0");
}

TEST(ValueRecord, ConstantsConvertLikeTheCLibrary) {
    // Reading stops at the first character that is no part of a number, and text without a number
    // gives 0. The whole number drops the fraction toward zero, so -3.5 becomes -3 and not -4.
    struct Case {
        const char* text;
        double d;
        LONG l;
    } cases[] = {
        {"-3.5", -3.5, -3}, {"12.7abc", 12.7, 12}, {"abc", 0.0, 0}, {"  8", 8.0, 8}, {nullptr, 0.0, 0}};
    for (const Case& c : cases) {
        CEquationValue value;
        value.Set(CEquationValue::kConstant, c.text);
        EXPECT_DOUBLE_EQ(value.GetDouble(), c.d) << (c.text ? c.text : "null");
        EXPECT_EQ(value.GetLong(), c.l);
    }
    CEquationValue value;
    value.Set(CEquationValue::kConstant, nullptr);
    // A null text is stored as the default "0.0" and not as an empty string.
    EXPECT_EQ(value.GetTextValue(), "0.0");
}

TEST(ValueRecord, ActionsAndDisplayTexts) {
    FakeServer server;
    CFakeFormView view;
    struct Case {
        const char* name;
        // An event's kind is the event base plus the command number; the base alone means no
        // command.
        LONG kind;
        const char* text;
        bool withServer;
        // Unbound text counts as an action only if something other than remarks is in it, so the
        // line after the remark makes the difference. A reference is never an action here, even
        // when the server knows its name.
        BOOL noAction;
        const char* display;
    } cases[] = {
        {"empty event", LONG(CEquationValue::kEventBase), "0.0", false, TRUE, "(None)"},
        {"event with a command", LONG(CEquationValue::kEventBase + 57601), "0.0", false, FALSE, ""},
        {"event named by the server", LONG(CEquationValue::kEventBase + 100), "0.0", true, FALSE, "Refresh"},
        {"unbound remark", CEquationValue::kUnbound, "' just a remark", false, TRUE, "(None)"},
        {"unbound statement", CEquationValue::kUnbound, "' remark\nx = 1", false, FALSE, "' remark\nx = 1"},
        {"reference without a server", 7, "", false, TRUE, "(None)"},
        {"reference named by the server", 7, "", true, TRUE, "Count"},
        {"never looked up", CEquationValue::kNeverLookedUp, "", true, TRUE, "(None)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.server = c.withServer ? &server : nullptr;
        CEquationValue value;
        value.Set(c.kind, c.text);
        EXPECT_EQ(value.HasNoAction(), c.noAction);
        // An empty string in the table means that the display text is not checked for that case.
        if (*c.display) {
            EXPECT_EQ(value.GetDisplayText(&view), c.display);
        }
    }
}

TEST(ValueRecord, EmptyEventKeepsTextAndReadsAsZero) {
    CEquationValue value;
    value.Set(CEquationValue::kConstant, "5");
    value.SetEmptyEvent();
    EXPECT_EQ(value.GetTextValue(), "5");
    // The kind decides and not the text: the stored "5" is kept but no longer read as a number.
    EXPECT_EQ(value.GetLong(), 0);
    EXPECT_EQ(value.GetDisplayText(nullptr), "(None)");
}

TEST(ValueRecord, ReferencesResolveThroughTheOwnersView) {
    FakeServer server;
    CFakeFormView view;
    view.server = &server;
    CHyperBaseOb owner;
    owner.SetView(&view);
    CEquationValue value;
    // The text "-" of a reference is a sign: the variable's 42 and 4.5 are read as -42 and -4.5,
    // while its text comes back as it is.
    value.Set(7, "-");
    EXPECT_EQ(value.GetLong(), 0); // not resolved yet
    // Resolve stores the owner and looks the variable up through the owner's view and server, so
    // the view must be set on the owner before this.
    value.Resolve(&owner, IDS_FORM_PROP_ENABLE);
    EXPECT_EQ(value.GetLong(), -42);
    EXPECT_DOUBLE_EQ(value.GetDouble(), -4.5);
    EXPECT_EQ(value.GetText(nullptr), "forty-two");
    // The type is changed after Resolve and takes effect without another one, so it is asked for
    // at each read. A string variable reads as 0, although GetInteger would still return 42.
    server.variable.type = CLocalVar::typeString;
    EXPECT_EQ(value.GetLong(), 0);
    value.Detach();
    EXPECT_EQ(value.GetOwner(), nullptr);
    EXPECT_EQ(value.GetText(nullptr), "");

    CEquationValue event;
    event.Set(LONG(CEquationValue::kEventBase + 100), nullptr);
    event.Resolve(&owner, IDS_FORM_PROP_EVENT_CLICK);
    // Firing takes the base off the kind and runs the remaining 100 through the server of the
    // owner's view.
    EXPECT_TRUE(event.FireEvent());
    EXPECT_EQ(server.ran, 100u);
}

TEST(ValueRecord, CopyComparesEqualButIsUnbound) {
    CHyperBaseOb owner;
    CEquationValue value;
    value.Set(CEquationValue::kConstant, "9");
    value.SetHandler(TRUE, "OnIt", "*");
    value.Resolve(&owner, IDS_FORM_PROP_VISIBLE);
    CEquationValue copy;
    copy = value;
    // Equality covers the stored settings only, since the original has an owner and the copy has
    // none.
    EXPECT_TRUE(copy.IsEqual(value));
    EXPECT_EQ(copy.GetOwner(), nullptr);
    EXPECT_EQ(copy.GetLong(), 0); // parsed again only by Resolve or Set
    copy.Resolve(&owner, IDS_FORM_PROP_VISIBLE);
    EXPECT_EQ(copy.GetLong(), 9);
    // Only the last text differs, "*" against an empty one, and that is enough to make the records
    // unequal.
    copy.SetHandler(TRUE, "OnIt", "");
    EXPECT_TRUE(copy.IsNotEqual(value));
}

TEST(ValueRecord, FlagZeroWritesTagKindTextFlagAndEndMarker) {
    CEquationValue value;
    value.Set(CEquationValue::kConstant, "1");
    value.SetHandler(FALSE, "ignored", "ignored");
    CArchive out;
    value.Serialize(out);
    // The text takes two bytes, its length and the "1". With the flag at zero the two handler
    // texts are left out, which gives 18 bytes in all.
    EXPECT_EQ(out.GetBuffer().size(), 4u + 4 + 2 + 4 + 4);
}

TEST(Lists, CopyCompareAndReplace) {
    CChoiceFmt five, two;
    for (int i = 0; i < 5; ++i)
        five.AddNew().text = "item";
    two.AddNew().text = "Red";
    two.AddNew().text = "Blue";
    EXPECT_FALSE(five.IsEqual(two));
    // The target is the longer list, so its three surplus elements have to go.
    five.CopyFrom(two);
    EXPECT_EQ(five.GetSize(), 2u);
    EXPECT_TRUE(five.IsEqual(two));
    // A copy that empties its target first would lose everything here.
    five.CopyFrom(five); // never onto itself
    EXPECT_EQ(five.GetSize(), 2u);

    CChoiceFmt prefix;
    prefix.AddNew().text = "Red";
    // The single element equals the first of the other list, so comparing only the common part
    // would wrongly call them equal.
    EXPECT_FALSE(prefix.IsEqual(two));
    CChoiceFmt shouting;
    shouting.AddNew().text = "RED";
    shouting.AddNew().text = "Blue";
    EXPECT_FALSE(shouting.IsEqual(two));
    EXPECT_TRUE(CChoiceFmt().IsEqual(CChoiceFmt()));
}

TEST(Lists, MoreThan65535ElementsAreRefused) {
    CChoiceFmt big;
    // One more than the limit. In a 16-bit count 65536 would wrap to 0, and the list would be
    // stored as empty.
    for (std::size_t i = 0; i < CHyperListFmt::kMaxElements + 1; ++i)
        big.AddNew();
    CArchive out;
    EXPECT_THROW(big.Serialize(out), CArchiveException);
    // The size is checked before anything is written, so a refused list leaves no partial record
    // in the archive.
    EXPECT_TRUE(out.GetBuffer().empty());
    big.RemoveAll();
    EXPECT_EQ(big.GetSize(), 0u);
}

TEST(Lists, ABareListWithElementsIsRefused) {
    CHyperListFmt bare;
    // A count of one, low byte first, and a byte of data. The base list cannot create an element,
    // so it must refuse instead of skipping it.
    CArchive in(std::vector<BYTE>{0x01, 0x00, 0x00});
    EXPECT_THROW(bare.Serialize(in), CArchiveException);
}

TEST(SnapPoints, StandardAnchors) {
    CAnchorFmt anchors;
    // Each bit of the mask stands for a position, and anchors are added from the lowest bit up,
    // with ids in the same order.
    anchors.SetStandardAnchors(kEdgeMidpointMask);
    ASSERT_EQ(anchors.GetSize(), 4u);
    const LONG positions[] = {SnapPosition::top, SnapPosition::right, SnapPosition::bottom,
                              SnapPosition::left};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(anchors.GetItem(i)->position, positions[i]);
        EXPECT_EQ(anchors.GetItem(i)->id, LONG(i));
    }
    // The list is replaced but numbering goes on, so the new anchors get 4 to 7 and an old id
    // never points to a different anchor.
    anchors.SetStandardAnchors(kEdgeMidpointMask); // ids go on
    EXPECT_EQ(anchors.GetItem(0)->id, 4);
    anchors.SetStandardAnchors(0x1FF);
    ASSERT_EQ(anchors.GetSize(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(anchors.GetItem(i)->position, LONG(i));
    anchors.SetStandardAnchors(0);
    EXPECT_EQ(anchors.GetSize(), 0u);
}

TEST(SnapPoints, GetSnapPosition) {
    CAnchorFmt anchors;
    anchors.SetStandardAnchors(1u << SnapPosition::top | 1u << SnapPosition::middle |
                               1u << SnapPosition::topLeft);
    CSnapPoint& percent = *anchors.GetItem(0); // topLeft, id 0
    // With byPixel off the offsets are percentages of the rectangle. For 10,20,110,220 that is 10
    // + 50% of 100 = 60 and 20 + 100% of 200 = 220.
    percent.byPixel = FALSE, percent.dX = 50, percent.dY = 100;
    percent.colour = RGB(0, 0, 255), percent.useGridOffsetAndColour = TRUE;
    struct Case {
        CRect rect;
        LONG id;
        double angle;
        BOOL found;
        CPoint point;
    } cases[] = {
        {CRect(10, 20, 110, 220), 0, 0, TRUE, CPoint(60, 220)},
        {CRect(0, 0, 101, 51), 1, 0, TRUE, CPoint(50, 0)},
        {CRect(0, 0, 101, 51), 2, 0, TRUE, CPoint(50, 25)},
        {CRect(0, 0, 100, 50), 1, 90, TRUE, CPoint(0, 50)}, // top (50, 0) turned a quarter about (0, 0)
        {CRect(0, 0, 101, 51), 9, 0, FALSE, CPoint(-1, -1)},
    };
    for (const Case& c : cases) {
        // The start value must still be there when the id is not found, as for id 9.
        CPoint point(-1, -1);
        COLORREF colour = 0;
        EXPECT_EQ(anchors.GetSnapPosition(c.rect, CPoint(0, 0), c.angle, c.id, point, &colour), c.found);
        EXPECT_EQ(point, c.point) << c.id << " " << point.x << "," << point.y;
        if (c.found) {
            // An anchor that does not use its own colour reports CLR_NONE, so the caller can tell
            // it from a chosen colour.
            EXPECT_EQ(colour, c.id == 0 ? RGB(0, 0, 255) : CLR_NONE);
        }
    }
}

TEST(SnapPoints, CountLimitExtentAndConnection) {
    CSnapPointSet set;
    set.GetAnchors().SetStandardAnchors(kEdgeMidpointMask);
    EXPECT_EQ(set.GetOutsideExtent(), CSize(10, 10));
    EXPECT_FALSE(set.IsConnected());
    CAnchorFmt& anchors = set.GetAnchors();
    anchors.GetItem(3)->dX = -30; // left
    anchors.GetItem(2)->dY = 12;  // bottom
    anchors.GetItem(3)->connectedOut = 1;
    // Each extent is the margin of 10 plus the largest offset outward: 30 to the left makes 40,
    // and 12 below makes 22.
    EXPECT_EQ(set.GetOutsideExtent(), CSize(40, 22));
    EXPECT_TRUE(set.IsConnected());
    struct Case {
        // The limit counts anchors from the front. With 2 only top and right remain, so the
        // offsets and the connection on bottom and left no longer matter. Zero or less means no
        // limit, and a limit above the size changes nothing.
        LONG limit;
        int count;
        CSize extent;
        BOOL connected;
    } cases[] = {{2, 2, CSize(10, 10), FALSE},
                 {-1, 4, CSize(40, 22), TRUE},
                 {0, 4, CSize(40, 22), TRUE},
                 {9, 4, CSize(40, 22), TRUE}};
    for (const Case& c : cases) {
        anchors.limit = c.limit;
        EXPECT_EQ(set.GetCount(), c.count) << c.limit;
        EXPECT_EQ(set.GetOutsideExtent(), c.extent) << c.limit;
        EXPECT_EQ(set.IsConnected(), c.connected) << c.limit;
    }
    CSnapPoint a, b;
    a.id = 1, b.id = 2;
    EXPECT_TRUE(a.IsEqual(b)); // the id is not compared
    b.tip = "x";
    EXPECT_FALSE(a.IsEqual(b));
}

TEST(Layers, LookUpAndLocking) {
    CLayerFmt layers;
    layers.AddDefaultLayer();
    EXPECT_EQ(layers.GetItem(0)->name, "Default");
    EXPECT_EQ(layers.nextId, 1);
    EXPECT_EQ(layers.GetInsertionLayerId(), 0);
    // Layers 0, 3 and 5; layer 3 is the insertion layer and locked.
    layers.nextId = 3;
    // A new layer takes nextId as its id, so raising it beforehand leaves gaps, and an id such as
    // 4 belongs to no layer.
    layers.AddDefaultLayer();
    layers.nextId = 5;
    layers.AddDefaultLayer();
    layers.GetItem(1)->locked = TRUE;
    layers.GetItem(2)->visible = FALSE;
    layers.insertionIndex = 1;
    struct Case {
        // The id -1 stands for the insertion layer, index 1 here. An unknown id has no layer and
        // counts as not visible.
        LONG id;
        int index; // of GetLayer; -1: none
        BOOL visible;
        BOOL locked;
        // With lockOthers on, everything but the insertion layer is locked, unknown ids included.
        // Layer 3 is locked all the same, by its own flag.
        BOOL lockedWithLockOthers;
    } cases[] = {
        {5, 2, FALSE, FALSE, TRUE}, {4, -1, FALSE, FALSE, TRUE}, {0, 0, TRUE, FALSE, TRUE},
        {3, 1, TRUE, TRUE, TRUE},   {-1, 1, TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CLayer* layer = layers.GetLayer(c.id);
        EXPECT_EQ(layer, c.index < 0 ? nullptr : layers.GetItem(c.index));
        EXPECT_EQ(layers.IsLayerVisible(c.id), c.visible);
        layers.lockOthers = FALSE;
        EXPECT_EQ(layers.IsLayerLocked(c.id), c.locked);
        layers.lockOthers = TRUE;
        EXPECT_EQ(layers.IsLayerLocked(c.id), c.lockedWithLockOthers);
    }
    // Layer 0 stands for the first layer even when it is not first.
    layers.GetItem(0)->id = 8;
    // After the change no layer has id 0, so this is the fallback to the first layer and not a
    // match by id.
    EXPECT_EQ(layers.GetLayer(0), layers.GetItem(0));
    CLayer a, b;
    a.id = 1, b.id = 2;
    EXPECT_TRUE(a.IsEqual(b));
}

TEST(Layers, CopyKeepsTheListFields) {
    CLayerFmt layers, copy;
    layers.AddDefaultLayer();
    layers.lockOthers = TRUE;
    // Besides the layers the copy must take over the list's own fields. A lost nextId could give a
    // new layer an id already in use.
    copy.CopyFrom(layers);
    EXPECT_TRUE(copy.IsEqual(layers));
    EXPECT_EQ(copy.nextId, 1);
    EXPECT_TRUE(copy.lockOthers);
}

namespace {
// Counts its own destruction in an int of the test and records the last notification and update.
// The int must outlive the object.
class CountingObject : public CHyperBaseOb {
public:
    explicit CountingObject(int* deleted) : m_deleted(deleted) {}
    ~CountingObject() override { ++*m_deleted; }
    void OnPropertyChanged(LONG id) override { notified = id; }
    void UpdateObject(int flag, BOOL) override { updated = flag; }
    LONG notified = 0;
    int updated = 0;

private:
    int* m_deleted;
};
} // namespace

TEST(AutomationBase, CodesAndTypeNames) {
    CHyperBaseOb object;
    EXPECT_EQ(object.SetCode("Button", 3), 3);
    EXPECT_EQ(object.GetCode(), "Button3");
    // A negative number means none, so the code is the bare name.
    object.SetCode("Button", -1);
    EXPECT_EQ(object.GetCode(), "Button");
    std::string text;
    EXPECT_EQ(object.LoadTypeName(text, 1), "Object"); // no string 1: string 60446 up to its line feed
    EXPECT_EQ(object.LoadTypeName(text, IDS_FORM_VIEW_TYPE), "TheView");
    EXPECT_EQ(object.GetTypeName(), "Object");
    EXPECT_EQ(object.GetDefaultBackColor(), 0xFFFFFFu);
}

TEST(AutomationBase, ObjectArrayWithNulls) {
    int deleted = 0;
    {
        CObjectArray array;
        array.Add(std::make_unique<CountingObject>(&deleted));
        // A null keeps its slot, so the second real object is at index 2, but it is neither called
        // nor counted in the results.
        array.Add(nullptr);
        array.Add(std::make_unique<CountingObject>(&deleted));
        EXPECT_EQ(array.NotifyAll(27), 2);
        EXPECT_EQ(array.UpdateAll(), 2);
        EXPECT_EQ(static_cast<CountingObject*>(array.GetAt(2))->notified, 27);
        // This 2 is the flag that UpdateAll passes on, not the number of objects updated.
        EXPECT_EQ(static_cast<CountingObject*>(array.GetAt(0))->updated, 2);
    }
    // The array owns its elements: leaving the block destroyed both, and the null did no harm.
    EXPECT_EQ(deleted, 2);
}

TEST(FormSettings, DefaultsOfAFreshProcess) {
    CFormSettings* settings = GetFormSettings();
    EXPECT_EQ(settings, GetFormSettings());
    EXPECT_EQ(settings->FormFolder, ".");
    EXPECT_EQ(settings->ImageFolder, ".");
    EXPECT_EQ(settings->UndoLimit, 20);
    EXPECT_EQ(settings->AutoScrollDelay, 30);
    EXPECT_EQ(settings->DefaultObjectFont.lfHeight, 0);
    EXPECT_EQ(settings->NextFramePosition.x, -1);
    EXPECT_TRUE(settings->UndoEnabled);
    EXPECT_FALSE(settings->KeepBarsWhenMinimized);
    EXPECT_TRUE(settings->ClickSearchFromFirstObject);
    EXPECT_FALSE(settings->AlternateSelection);
    int deleted = 0;
    settings->CopiedObjects.Add(std::make_unique<CountingObject>(&deleted));
    // The settings outlive this test, while the object points to a local counter, so it has to be
    // released before the test ends.
    settings->ReleaseObjects();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(settings->CopiedObjects.GetSize(), 0u);
}

TEST(ValueRecord, StoredTextBytesAreKeptUnchanged) {
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end after the "a".
    const std::string bytes("a\0\xE9\xFF", 4);
    CArchive out;
    // A schema 2 record put together by hand: tag, kind, text, handler flag and end marker.
    // Reading it and writing it again must give the same bytes.
    out << DWORD(0xBACDCD02) << LONG(5);
    out.WriteString(bytes);
    out << DWORD(0) << DWORD(0xA5A5A5A5);
    CArchive in(out.GetBuffer());
    CEquationValue value;
    value.Serialize(in);
    EXPECT_EQ(value.GetTextValue(), bytes);
    CArchive again;
    value.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
}
