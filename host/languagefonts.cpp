/*
 * Makes a language's normal and bold fonts as a pair, so that callers get both or neither. Create
 * looks up the language record, checks that its face can be drawn, and turns to the fallback face
 * when a step fails. CreateLanguageFont does the making for both weights, and sizes come from the
 * screen's resolution at the time of the call.
 */
#include "host/languagefonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <mutex>
#include <set>

#include "model/languagelist.h"
#include "model/logging.h"
#include "model/resourceobject.h"
#include "model/runcontext.h"
#include "model/ui/fonttextmeasurer.h"
#include "platform/core/appcontext.h"
#include "platform/core/resstrings.h"
#include "resources/stringids.h"

namespace {

constexpr const char* kFallbackFace = "MS Sans Serif";
constexpr LCID kSystemDefaultLocale = 2048;

int MulDivRounded(int value, int num, int den) {
    // The product is widened to avoid overflow, and half the divisor is added (subtracted below
    // zero) because division truncates. For 8, 96 and 72: (768 + 36) / 72 = 11.
    const long long p = static_cast<long long>(value) * num;
    return static_cast<int>(p >= 0 ? (p + den / 2) / den : (p - den / 2) / den);
}

bool HasGuiApplication() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// One Log line per missing face and run.
void ReportMissingFace(const std::string& face, const CLanguageRecord& record) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        // Guards the set shared by all calls; the inner block releases the lock before the log
        // line is written.
        const std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(face).second) return;
    }
    const std::string language =
        record.DisplayName.empty() ? std::to_string(record.Lcid) : record.DisplayName;
    LogMessage(
        CRunContext(RunServicesOf(*AfxGetAppContext())),
        resmodel::Format(LoadResString(IDS_LANGUAGE_FONT_MISSING).c_str(), face.c_str(), language.c_str()));
}

} // namespace

bool IsFontFaceInstalled(const std::string& face) {
    if (!HasGuiApplication() || IsDialogFace(face)) return true;
    // Cut to 31 characters as in CreateLanguageFont, so that the check and the font use the same
    // name.
    const QString name = QString::fromStdString(face).left(31).trimmed();
    return QFontDatabase::hasFamily(name) || !QFont::substitutes(name).isEmpty();
}

int LanguageFontPixelHeight() {
    int dpi = 96;
    if (HasGuiApplication())
        if (QScreen* screen = QGuiApplication::primaryScreen()) dpi = qRound(screen->logicalDotsPerInchY());
    return MulDivRounded(8, dpi, 72);
}

bool CreateLanguageFont(std::unique_ptr<QFont>& slot, const std::string& face, int charSet, int weight) {
    (void)charSet; // Qt picks the glyphs by the text itself; the set is kept by the caller.
    // Emptied first, so a failure cannot leave the previous font in place.
    slot.reset();
    // A face longer than the 31 characters a font description holds is cut.
    QString name = QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())).left(31);
    if (name.trimmed().isEmpty()) return false;
    auto font = std::make_unique<QFont>(name);
    font->setPixelSize(LanguageFontPixelHeight());
    font->setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    slot = std::move(font);
    return true;
}

bool CLanguageFonts::CreateBoth(const std::string& face, int charSet) {
    m_charSet = charSet;
    if (!CreateLanguageFont(NormalFont, face, charSet, 400)) return false;
    if (!CreateLanguageFont(BoldFont, face, charSet, 700)) {
        // Drops the normal font too, so no half pair remains.
        NormalFont.reset();
        return false;
    }
    return true;
}

bool CLanguageFonts::Create(LCID lcid, const CLanguageList* list) {
    NormalFont.reset();
    BoldFont.reset();
    if (lcid == kSystemDefaultLocale) return CreateBoth(kFallbackFace, 0);
    const CLanguageRecord* record = (list ? *list : LanguagesOf(*AfxGetAppContext())).Find(lcid);
    if (!record) return CreateBoth(kFallbackFace, 0);
    const int charSet = static_cast<int>(record->CharSet);
    // A blank face is not reported as missing; it fails in CreateLanguageFont below and ends in
    // the fallback with character set 0.
    if (!QString::fromStdString(record->FaceName).trimmed().isEmpty() &&
        !IsFontFaceInstalled(record->FaceName)) {
        ReportMissingFace(record->FaceName, *record);
        // The stand-in face keeps the language's character set: the texts stay in its code page.
        return CreateBoth(kFallbackFace, charSet);
    }
    if (!CreateLanguageFont(NormalFont, record->FaceName, charSet, 400)) return CreateBoth(kFallbackFace, 0);
    if (!CreateLanguageFont(BoldFont, record->FaceName, charSet, 700)) {
        NormalFont.reset();
        return CreateBoth(kFallbackFace, 0);
    }
    // Stored once both fonts exist; the fallback paths store theirs in CreateBoth.
    m_charSet = charSet;
    return true;
}
