// Display formats as the layouts use them: database text in, printed text out.
#include "platform/report/DisplayFormat.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using fx::report::formatValue;

TEST(DisplayFormat, FormatsTheValuesLayoutsPrint) {
    struct Case {
        QVariant value;
        const char* format;
        const char* printed;
    };
    const Case cases[] = {
        {u"2024-03-05"_s, "dd/MM/yyyy", "05/03/2024"},
        {u"2024-03-05"_s, "dd/MMM/YYYY", "05/Mar/2024"}, // the station's patterns write years in capitals
        {u"2024-03-05"_s, "MMMM dd,YY", "March 05,24"},
        {u"2024-03-05"_s, "dddd,MMMM dd,yyyy", "Tuesday,March 05,2024"},
        {QDate(2024, 3, 5), "dd-MMM-yyyy", "05-Mar-2024"},
        {u"2024-03-05 14:05:09"_s, "dd/MM/yyyy", "05/03/2024"},
        {u"14:05:09"_s, "hh:mm:ss AM/PM", "02:05:09 PM"},
        {QTime(9, 7, 0), "hh:mm", "09:07"},
        {u"*****"_s, "dd/MM/yyyy", "*****"}, // a failed test has no validity date
        {u"-----"_s, "#0.00", "-----"},      // nor averages when aborted
        {1.5, "#0.00", "1.50"},
        {u"2.456"_s, "#0.00", "2.46"},
        {0.456, "#.00", ".46"},
        {5.3, "00.0", "05.3"},
        {5.25, "#00.0", "05.3"}, // halves round away from zero
        {2.675, "#0.00", "2.68"},
        {-0.125, "#0.00", "-0.13"},
        {-1.5, "#0.00", "-1.50"},
        {1234567.5, "#,##0.00", "1,234,567.50"},
        {60.0, "", "60"},
        {QVariant(), "#0.00", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatValue(c.value, QLatin1String(c.format)), QString::fromUtf8(c.printed))
            << c.value.toString().toStdString() << " as " << c.format;
}
