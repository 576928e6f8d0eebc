// libFuzzer target for the block parser: any bytes, on a screen with any error count, must neither crash
// nor hang, and leave the trial values within what the telegram fields can express.
#include "meter/TelegramCodec.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fx::TrialValues tv;
    tv.reset();
    fx::meter::ReceiveState rs;
    rs.FormatErrorCount = static_cast<int16_t>(data[0] % 8); // the first byte picks the screen's error count
    rs.receiveText = QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const int16_t before = rs.FormatErrorCount;
    const fx::meter::DecodeOutcome out = fx::meter::SEPERATE_DATA(rs, tv);

    auto check = [](bool ok) {
        if (!ok) std::abort();
    };
    check(rs.receiveText.size() <= 1);
    check(rs.FormatErrorCount == before + (out.decoded ? 0 : 1));
    check(!(out.sendResendRequest && out.errorMessage));
    for (int i = 0; i < fx::TrialValues::kTrials; ++i) {
        check(tv.Opacity[i] >= 0 && tv.Opacity[i] <= 99.9);
        check(tv.KValue[i] >= 0 && tv.KValue[i] <= 9.99);
        check(tv.IdleRpm[i] >= 0 && tv.MaxRpm[i] >= 0);
        check(tv.FlushTime[i] >= 0 && tv.FlushTime[i] <= 9.9);
        check(tv.OilTemp[i] >= 0 && tv.OilTemp[i] <= 999);
    }
    check(tv.AvgOpacity >= 0 && tv.AvgOpacity <= 999);
    check(tv.AvgK >= 0 && tv.AvgK <= 999);
    check(tv.RecCount >= -89 && tv.RecCount <= 10);
    return 0;
}
