/*
 * Turns a kind number and a text into a value, a command or a display text. A constant is parsed
 * from its text when set, an event carries its command in the low half of the kind, and a
 * reference's kind is the key by which the form's server finds a variable. Resolve must run before
 * variables are read or events fired, because it supplies the owner through which the server is
 * reached; until then a reference reads as 0 or empty text and an event does nothing.
 */
#include "formmodel/equationvalue.h"

#include <cstdlib>
#include <limits>

#include "formmodel/formutil.h"
#include "formmodel/hyperbaseob.h"
#include "formmodel/serialtag.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

constexpr const char* kDefaultText = "0.0";
constexpr DWORD kTypeBool = 1;
constexpr DWORD kTypeDword = 4;
constexpr DWORD kTypeLong = 8;
constexpr int kSchemaWithExtraWord = 1;
constexpr int kSchemaWithEndMarker = 2;

// The C library's conversion of a text to a 32-bit long (0 when nothing converts).
LONG TextToLong(const std::string& text) {
    // Parsing stops at the first character that is no digit, and results beyond 32 bits are
    // clamped: "12.7" gives 12, "3000000000" gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<LONG>::max()) return std::numeric_limits<LONG>::max();
    if (value < std::numeric_limits<LONG>::min()) return std::numeric_limits<LONG>::min();
    return LONG(value);
}

} // namespace

CEquationValue& CEquationValue::operator=(const CEquationValue& other) {
    if (this == &other) return *this;
    m_kind = other.m_kind;
    m_text = other.m_text;
    m_handlerFlag = other.m_handlerFlag;
    m_handlerName = other.m_handlerName;
    m_parameterList = other.m_parameterList;
    return *this;
}

void CEquationValue::Set(LONG kind, const char* text) {
    Assign(kind, text ? std::string(text) : kDefaultText);
}

void CEquationValue::Assign(LONG kind, std::string text) {
    m_kind = kind;
    m_text = std::move(text);
    if (m_kind == kConstant) ConvertConstant();
}

void CEquationValue::SetHandler(BOOL flag, const std::string& name, const std::string& parameters) {
    m_handlerFlag = flag;
    m_handlerName = name;
    m_parameterList = parameters;
}

void CEquationValue::ConvertConstant() {
    m_doubleValue = std::strtod(m_text.c_str(), nullptr);
    m_longValue = TextToLong(m_text);
}

void CEquationValue::Detach() {
    // Kind and text stay; a reference then reads as 0 and an event finds no server until Resolve
    // is called again.
    m_owner = nullptr;
    m_resolvedVariable = nullptr;
}

bool CEquationValue::IsReference() const {
    // -1 and -2 have 0xFFFF in their upper half, an event 0xFFFE, so the two special kinds are
    // never taken for events.
    return m_kind != kConstant && m_kind != kUnbound && m_kind != kNeverLookedUp && !IsEvent();
}

IVariableServer* CEquationValue::GetServer() const {
    if (!m_owner || !m_owner->GetView()) return nullptr;
    return m_owner->GetView()->GetVariableServer();
}

void CEquationValue::Resolve(CHyperBaseOb* owner, UINT, LONG) {
    m_owner = owner;
    if (m_kind == kConstant) {
        ConvertConstant();
        return;
    }
    if (m_kind == kUnbound || m_kind == kNeverLookedUp) return;
    // A server is found only through an owner with a view, so both can be used here without
    // another test.
    if (IVariableServer* server = GetServer())
        m_resolvedVariable = server->FindVariable(m_kind, m_owner->GetView()->GetLocalVariableBase());
}

LONG CEquationValue::GetLong() const {
    if (m_kind == kConstant) return m_longValue;
    if (m_kind == kUnbound || !m_resolvedVariable) return 0;
    const DWORD type = m_resolvedVariable->GetTypeCode();
    // Variables of other types read as 0 here, though GetDouble still asks them for their value.
    if (type != kTypeBool && type != kTypeDword && type != kTypeLong) return 0;
    const LONG value = m_resolvedVariable->GetInteger();
    // A leading minus in the text negates the variable. Unsigned arithmetic avoids overflow: 5
    // becomes -5, and -2147483648 stays as it is.
    return IsNegated() ? LONG(0u - DWORD(value)) : value;
}

double CEquationValue::GetDouble() const {
    if (m_kind == kConstant) return m_doubleValue;
    if (m_kind == kUnbound || !m_resolvedVariable) return 0.0;
    const double value = m_resolvedVariable->GetDouble();
    return IsNegated() ? -value : value;
}

std::string CEquationValue::GetText(const char* format) const {
    if (m_kind == kConstant) return m_text;
    if (m_kind == kUnbound || !m_resolvedVariable) return {};
    return m_resolvedVariable->GetText(format);
}

BOOL CEquationValue::HasNoAction() const {
    // Constants and references have no action, nor has an event with command 0, the state
    // SetEmptyEvent leaves.
    if (m_kind == kUnbound && !IsScriptEmpty(m_text.c_str())) return FALSE;
    if (IsEvent() && GetCommand() != 0) return FALSE;
    return TRUE;
}

std::string CEquationValue::GetDisplayText(const IFormView* view) const {
    IVariableServer* server = view ? view->GetVariableServer() : nullptr;
    std::string text;
    if (m_kind == kUnbound) {
        if (!HasNoAction()) text = m_text;
    } else if (IsEvent()) {
        // The server's name for the command comes first; failing that, the command number serves
        // as a string resource identifier.
        if (!HasNoAction() && !(server && server->FindCommandName(GetCommand(), text)))
            text = LoadResString(GetCommand());
    } else if (m_kind == kConstant) {
        text = m_text;
    } else if (IsReference() && server) {
        text = server->GetVariableName(m_kind);
    }
    return text.empty() ? LoadResString(IDS_FORM_NONE) : text;
}

BOOL CEquationValue::FireEvent() {
    // Kind 0xFFFE0010 runs command 16. The result is TRUE even when nothing ran.
    if (IsEvent() && GetCommand() != 0)
        if (IVariableServer* server = GetServer()) server->RunCommand(GetCommand(), m_owner);
    return TRUE;
}

BOOL CEquationValue::IsEqual(const CEquationValue& other) const {
    // Texts are compared, not numbers: constants "1" and "1.0" differ.
    return m_kind == other.m_kind && m_text == other.m_text && m_handlerFlag == other.m_handlerFlag &&
           m_handlerName == other.m_handlerName && m_parameterList == other.m_parameterList;
}

void CEquationValue::Serialize(CArchive& archive) {
    CSerialTag tag(archive, *this, kSchema);
    if (archive.IsStoring()) {
        tag.Write();
        archive << m_kind;
        archive.WriteString(m_text);
        archive << DWORD(m_handlerFlag);
        if (m_handlerFlag) {
            archive.WriteString(m_handlerName);
            archive.WriteString(m_parameterList);
        }
        WriteSerialEndMarker(archive);
        return;
    }
    // Untagged data carries no handler fields, so those members keep what they had.
    const BOOL tagged = tag.Read();
    LONG kind;
    archive >> kind;
    // The text is read even for a record that is then replaced, so that the archive moves past it.
    std::string text = archive.ReadString();
    if (kind == kUnbound)
        Set(kConstant, nullptr); // an unbound record does not survive a load
    else
        Assign(kind, std::move(text)); // the bytes as stored, embedded zeros included
    if (tagged) {
        DWORD flag;
        archive >> flag;
        m_handlerFlag = BOOL(flag);
        if (m_handlerFlag) {
            m_handlerName = archive.ReadString();
            m_parameterList = archive.ReadString();
        }
    }
    if (tag.GetSchema() == kSchemaWithExtraWord) {
        WORD ignored;
        archive >> ignored;
    }
    if (tag.GetSchema() >= kSchemaWithEndMarker) SkipToSerialEndMarker(archive);
}
