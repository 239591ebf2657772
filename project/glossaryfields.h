#pragma once
// The field model of a glossary file: what each field of a termbase record or of a delimited line
// contributes for a leverage unit, the owning lists of fields, the separators of delimited lines, the
// display names of field kinds and text-unit types, and the three profile values of the "Glossary
// Export" settings (the Options page and the export read them through the functions here alone).
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/settingswitches.h"
#include "platform/core/win32types.h"

class CFileTable;
class CLeverageUnit;
class CProjectInfo;
class CSettingsReader;

// What a field contributes.
enum class GlossaryFieldKind : int {
    OriginalText = 0,
    TranslatedText = 1,
    ContextAbbr = 2,
    FileRefTranslated = 3,
    FileRefOriginal = 4,
    ContextFull = 5,
    Other = 6, // a field of fixed text
};

// The export settings' cleaning of texts, handed to a field's value.
struct GlossaryValueOptions {
    bool removeAmpersands = false;
    bool removeAccelerators = false;
    int qualifierIndex = 0;
};

// The languages a field reads a text into.
struct GlossaryLanguages {
    LCID source = 0;
    LCID target = 0;
};

class CGlossaryField {
public:
    CGlossaryField() = default;
    // A field of fixed text: kind Other, fixed.
    explicit CGlossaryField(std::string text)
        : m_text(std::move(text)), m_kind(GlossaryFieldKind::Other), m_fixed(true) {}
    CGlossaryField(std::string text, GlossaryFieldKind kind, bool fixed)
        : m_text(std::move(text)), m_kind(kind), m_fixed(fixed) {}
    virtual ~CGlossaryField() = default;
    CGlossaryField(const CGlossaryField&) = default;
    CGlossaryField& operator=(const CGlossaryField&) = default;
    // A copy of the same class.
    virtual std::unique_ptr<CGlossaryField> Clone() const { return std::make_unique<CGlossaryField>(*this); }

    // Prepares the field's value for the unit (PrepareValue) and returns it; afterwards IsEmptyMarked
    // tells whether the value is to be left out.
    std::string GetValue(const CLeverageUnit& unit, const GlossaryValueOptions& options,
                         const CFileTable& files);
    std::string PrepareValue(const CLeverageUnit& unit, const GlossaryValueOptions& options,
                             const CFileTable& files);
    // Stores a text read from a file into the unit by the field's kind; a fixed field stores nothing.
    void SetUnitValue(CLeverageUnit& unit, const std::string& text, const GlossaryLanguages& languages,
                      CFileTable& files) const;

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    GlossaryFieldKind GetKind() const { return m_kind; }
    void SetKind(GlossaryFieldKind kind) { m_kind = kind; }
    bool IsFixed() const { return m_fixed; }
    void SetFixed(bool fixed) { m_fixed = fixed; }
    bool IsEmptyMarked() const { return m_emptyMark; }
    void ClearEmptyMark() { m_emptyMark = false; }

    // Text, kind and fixed flag (the empty mark is a state of one export).
    bool operator==(const CGlossaryField& other) const {
        return m_text == other.m_text && m_kind == other.m_kind && m_fixed == other.m_fixed;
    }

private:
    std::string m_text; // the fixed text of a fixed field
    GlossaryFieldKind m_kind = GlossaryFieldKind::Other;
    bool m_fixed = false;
    bool m_emptyMark = false;
};

// A field of a termbase record: a field with its marker.
class CQuoralexField : public CGlossaryField {
public:
    CQuoralexField() = default;
    CQuoralexField(std::string text, GlossaryFieldKind kind, bool fixed, std::string marker)
        : CGlossaryField(std::move(text), kind, fixed), m_marker(std::move(marker)) {}
    std::unique_ptr<CGlossaryField> Clone() const override { return std::make_unique<CQuoralexField>(*this); }

    // The marker as it opens a line: "<", GetMarkerText, ">".
    std::string GetMarker(const CProjectInfo* languages) const;
    // For the original and the translation the upper-cased English name of the source or target
    // language of `languages` (the command's project; its primary language), "SOURCE" or "TARGET"
    // without a project or a name; for every other kind the stored marker. Without the angle brackets
    // either way.
    std::string GetMarkerText(const CProjectInfo* languages) const;
    const std::string& GetStoredMarker() const { return m_marker; }
    void SetMarker(std::string marker) { m_marker = std::move(marker); }

    bool operator==(const CQuoralexField& other) const {
        return CGlossaryField::operator==(other) && m_marker == other.m_marker;
    }

private:
    std::string m_marker;
};

// An ordered list that owns its fields; a copy holds copies of them.
template <class Field> class CGlossaryFieldListOf {
public:
    CGlossaryFieldListOf() = default;
    CGlossaryFieldListOf(std::initializer_list<Field> fields) {
        for (const Field& f : fields)
            Add(f);
    }
    CGlossaryFieldListOf(const CGlossaryFieldListOf& other) { CopyFrom(other); }
    CGlossaryFieldListOf& operator=(const CGlossaryFieldListOf& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    CGlossaryFieldListOf(CGlossaryFieldListOf&&) noexcept = default;
    CGlossaryFieldListOf& operator=(CGlossaryFieldListOf&&) noexcept = default;

    void Add(const Field& field) { m_fields.push_back(std::make_unique<Field>(field)); }
    void Add(std::unique_ptr<Field> field) { m_fields.push_back(std::move(field)); }
    void Insert(std::size_t pos, const Field& field) {
        m_fields.insert(m_fields.begin() + static_cast<std::ptrdiff_t>(pos), std::make_unique<Field>(field));
    }
    void RemoveAt(std::size_t pos) { m_fields.erase(m_fields.begin() + static_cast<std::ptrdiff_t>(pos)); }
    // Moves the field at `from` to stand before the field now at `before` (counted before the move).
    void MoveBefore(std::size_t from, std::size_t before) {
        auto field = std::move(m_fields[from]);
        m_fields.erase(m_fields.begin() + static_cast<std::ptrdiff_t>(from));
        if (before > from) --before;
        m_fields.insert(m_fields.begin() + static_cast<std::ptrdiff_t>(before), std::move(field));
    }
    void RemoveAll() { m_fields.clear(); }
    void Resize(std::size_t count) {
        if (count < m_fields.size()) m_fields.resize(count);
        while (m_fields.size() < count)
            m_fields.push_back(std::make_unique<Field>());
    }
    std::size_t size() const { return m_fields.size(); }
    bool empty() const { return m_fields.empty(); }
    Field& operator[](std::size_t i) { return *m_fields[i]; }
    const Field& operator[](std::size_t i) const { return *m_fields[i]; }

    // Iteration over the fields themselves.
    template <class It, class Ref> class Iter {
    public:
        explicit Iter(It it) : m_it(it) {}
        Ref operator*() const { return **m_it; }
        Iter& operator++() {
            ++m_it;
            return *this;
        }
        bool operator==(const Iter& other) const { return m_it == other.m_it; }

    private:
        It m_it;
    };
    using iterator = Iter<typename std::vector<std::unique_ptr<Field>>::iterator, Field&>;
    using const_iterator = Iter<typename std::vector<std::unique_ptr<Field>>::const_iterator, const Field&>;
    iterator begin() { return iterator(m_fields.begin()); }
    iterator end() { return iterator(m_fields.end()); }
    const_iterator begin() const { return const_iterator(m_fields.begin()); }
    const_iterator end() const { return const_iterator(m_fields.end()); }

    bool operator==(const CGlossaryFieldListOf& other) const {
        if (size() != other.size()) return false;
        for (std::size_t i = 0; i < size(); ++i)
            if (!((*this)[i] == other[i])) return false;
        return true;
    }

private:
    void CopyFrom(const CGlossaryFieldListOf& other) {
        std::vector<std::unique_ptr<Field>> copy;
        copy.reserve(other.m_fields.size());
        for (const auto& f : other.m_fields)
            copy.push_back(std::make_unique<Field>(*f));
        m_fields = std::move(copy);
    }
    std::vector<std::unique_ptr<Field>> m_fields;
};

// The fields of a delimited line, in column order.
class CGlossaryFieldList : public CGlossaryFieldListOf<CGlossaryField> {
public:
    using CGlossaryFieldListOf::CGlossaryFieldListOf;
};
// The fields of a termbase record, in record order.
class CQuoralexFieldList : public CGlossaryFieldListOf<CQuoralexField> {
public:
    using CGlossaryFieldListOf::CGlossaryFieldListOf;
};

// ---- separators ----
// 0 a tab, 1 ",", 2 ".", 3 a line feed; any other index "".
std::string GetDelimiterText(int index);
// 1 a double quote, 2 "'", 3 "(" opening and ")" closing; 0 and any other index "".
std::string GetQualifierText(int index, bool opening);
// The value without the qualifier around it: only a value of more than two characters that begins with
// the opening and ends with the closing text loses them.
std::string StripQualifier(const std::string& value, int qualifierIndex);

// ---- display names ----
// The kind whose display name equals the name exactly; Other for any other name.
GlossaryFieldKind GetGlossaryFieldKind(std::string_view name);
// The display name of kinds 0 to 5; "" for any other.
const std::string& GetGlossaryFieldKindName(int kind);
inline const std::string& GetGlossaryFieldKindName(GlossaryFieldKind kind) {
    return GetGlossaryFieldKindName(static_cast<int>(kind));
}
// The display name of a text-unit type 0 to 9; "" for any other.
const std::string& GetTextUnitTypeName(int type);
// The display names of every text-unit type whose tag the unit carries, in type order, joined by ", ".
std::string GetUnitTypeNames(const CLeverageUnit& unit);
// The first type, trying "Unknown", "Dialog string", ... "#define" in that order, whose display name
// contains the text (case-sensitive); 9 for an empty text or no match.
int GetTextUnitTypeFromName(std::string_view name);

// ---- the "Glossary Export" settings ----
namespace switches::GlossaryExport {
inline constexpr const char* Group = "Glossary Export";
inline constexpr SettingSwitchId IncludeUntranslated{Group, 0}, RemoveAmpersands{Group, 1},
    RemoveAccelerators{Group, 2}, Format{Group, 3};
inline constexpr std::size_t Count = 4;
inline constexpr const char* CustomFieldListValue = "Custom Field List";
inline constexpr const char* QuoralexFieldListValue = "Quoralex Field List";
} // namespace switches::GlossaryExport

// The format of a glossary file.
enum GlossaryFileFormat : int { GlossaryTermbase = 0, GlossaryDelimited = 1 };

// Every setting of the export, as the Options page holds it.
struct GlossaryExportSettings {
    int includeUntranslated = 1;
    int removeAmpersands = 1;
    int removeAccelerators = 1;
    int format = GlossaryTermbase;
    CQuoralexFieldList quoralexFields;
    CGlossaryFieldList customFields;
    int delimiterIndex = 0;
    int qualifierIndex = 0;

    // The page's defaults, field lists included.
    static GlossaryExportSettings Defaults();
    // From the three profile values; a group of any other length than four gives the defaults.
    static GlossaryExportSettings FromValues(std::string_view group, std::string_view customList,
                                             std::string_view quoralexList);
    // From the settings of a command (the page values as they stand now); the defaults without any.
    static GlossaryExportSettings FromSettings(const CSettingsReader* settings);
    GlossaryValueOptions ValueOptions() const {
        return {removeAmpersands != 0, removeAccelerators != 0, qualifierIndex};
    }
};

// The default field lists of the page.
CGlossaryFieldList DefaultCustomFields();
CQuoralexFieldList DefaultQuoralexFields();

// "Glossary Export": the four switches as "%d%d%d%d". Reading takes each digit as 1 exactly when it is
// '1'; false (nothing changed) for a value of any other length.
std::string WriteGlossaryExportGroup(int includeUntranslated, int removeAmpersands, int removeAccelerators,
                                     int format);
bool ReadGlossaryExportGroup(std::string_view group, int& includeUntranslated, int& removeAmpersands,
                             int& removeAccelerators, int& format);
// "Custom Field List": the two indexes, then text, kind and fixed flag of each field, a line each. A
// line feed or carriage return inside a text is written as a space (it would shift every later line).
std::string WriteCustomFieldList(int delimiterIndex, int qualifierIndex, const CGlossaryFieldList& fields);
void ReadCustomFieldList(std::string_view value, int& delimiterIndex, int& qualifierIndex,
                         CGlossaryFieldList& fields);
// "Quoralex Field List": text, marker (GetMarkerText of `languages` at writing time), kind and fixed flag
// of each field.
std::string WriteQuoralexFieldList(const CQuoralexFieldList& fields, const CProjectInfo* languages);
void ReadQuoralexFieldList(std::string_view value, CQuoralexFieldList& fields);
