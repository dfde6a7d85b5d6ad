/*
 * Maps a control's base name and index to the Japanese name that assistive tools read.
 */
#include "ui/control_names.h"

#include <map>

namespace tavo::ui {

QString controlName(const std::string& base, int index) {
    // Bases that have one name for every index; the map is built once, on the first call.
    static const std::map<std::string, const char*> names{
        {"ledstart", "STARTのランプ"},
        {"ledpause", "PAUSEのランプ"},
        {"ledsecond", "SECONDのランプ"},
        {"hsforceleft", "FORC窓の左端"},
        {"hsforceright", "FORC窓の右端"},
        {"hsavg", "平均回数"},
        {"hstrig", "トリガ位置"},
        {"vstrig", "トリガレベル"},
        {"hssearch", "サーチカーソルの位置"},
        {"vssearch", "サーチカーソルを1点ずつ動かす"},
        {"vstrange", "CROSSの縦軸の範囲"},
        {"hsadress", "ファイルの読み出し位置"},
    };
    // These three bases name two controls each, and the index picks the text: 0 gives the first,
    // any other index the second.
    if (base == "ledgs")
        return index == 0 ? QStringLiteral("発振器Aの電源ランプ")
                          : QStringLiteral("発振器Bの電源ランプ");
    if (base == "picback")
        return index == 0 ? QStringLiteral("下の画面") : QStringLiteral("上の画面");
    if (base == "vsvrange")
        return index == 0 ? QStringLiteral("ChAの縦軸の範囲") : QStringLiteral("ChBの縦軸の範囲");
    const auto it = names.find(base);
    // A base found nowhere gives an empty string.
    return it == names.end() ? QString() : QString::fromUtf8(it->second);
}

} // namespace tavo::ui
