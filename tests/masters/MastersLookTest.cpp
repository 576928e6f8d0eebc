// Every masters screen looked at as it is painted, at the two screen sizes of the stations: its own
// background, readable captions, nothing cut or off the screen, names whole in the grids, a visible focus
// on every control, no Tab stop on the screen itself, passwords as "*".
#include "MastersStation.h"

#include "shell/ScreenNames.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QTableView>

#include <map>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

namespace names = fx::screens;

double luminance(QColor c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text in an area: the most frequent colour is what is painted behind, the colour that
// differs most from it is the text's own (its edges are blended).
double textContrast(const QImage& img, QRect area) {
    area &= img.rect();
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[img.pixel(x, y)];
    if (counts.empty()) return 0;
    QRgb back = counts.begin()->first;
    for (const auto& [rgb, n] : counts)
        if (n > counts[back]) back = rgb;
    double best = 1;
    for (const auto& [rgb, n] : counts)
        best = std::max(best, contrast(QColor(rgb), QColor(back)));
    return best;
}

template <class Pred> double shareOf(const QImage& img, Pred pred) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (pred(QColor(img.pixel(x, y)))) ++n;
    return img.isNull() ? 0 : double(n) / (img.width() * img.height());
}

// What shows through a screen that does not paint its background: the frame's navy, a shade off the
// screens' own.
const QColor kUnder(0, 0, 65);

bool under(QColor c) {
    return c == kUnder;
}

// The focus face as the style paints it: yellow, shaded.
bool yellowish(QColor c) {
    return c.red() >= 200 && c.green() >= 200 && c.blue() <= 150;
}

class MastersLook : public MastersStation {
protected:
    void SetUp() override {
        opener->setAutoFillBackground(true);
        QPalette p = opener->palette();
        p.setColor(QPalette::Window, kUnder);
        opener->setPalette(p);
        station.main().exec(u"DELETE FROM master"_s);
        station.main().exec(u"INSERT INTO master VALUES ('MAHINDRA AND MAHINDRA LIMITED', "
                            "'BOLERO PICKUP EXTRA LONG', 'LMV', 'CAR')"_s);
        station.main().exec(u"DELETE FROM vehicletype"_s);
        station.main().exec(
            u"INSERT INTO vehicletype VALUES ('LIGHT MOTOR VEHICLE FOUR WHEELER DIESEL', 200)"_s);
        station.setCustomer(u"StateCode"_s, QStringLiteral("TN")); // the profile editor's fullest form
        loadProfile();
    }

    // The screen as painted inside the frame, saved for a look when FX_SCREEN_DIR is set.
    QImage grabTop(const QString& name) {
        QCoreApplication::processEvents();
        const QImage img = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString dir = qEnvironmentVariable("FX_SCREEN_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
        }
        return img;
    }

    QRect inFrame(QWidget* w, QRect r) const { return QRect(w->mapTo(&frame, r.topLeft()), r.size()); }

    // The area of a control's text.
    QRect textArea(QWidget* w) const {
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = g->title();
            o.subControls = QStyle::SC_GroupBoxLabel;
            o.textAlignment = g->alignment();
            o.lineWidth = 1;
            return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            QStyleOptionButton o;
            o.initFrom(b);
            o.text = b->text();
            const auto element =
                qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
            return b->style()->subElementRect(element, &o, b);
        }
        return w->rect();
    }

    void checkScreen(const QString& shot) {
        SCOPED_TRACE(shot.toStdString());
        QWidget* screen = frame.topScreen();
        const QImage img = grabTop(shot);
        EXPECT_EQ(shareOf(img.copy(inFrame(screen, screen->rect())), under), 0) << "the opener shows through";
        EXPECT_FALSE(screen->focusPolicy() & Qt::TabFocus) << "the screen itself is a Tab stop";
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(screen) || w->window() != screen->window()) continue;
            const std::string name = w->objectName().toStdString() + " " + w->metaObject()->className();
            SCOPED_TRACE(name);
            const QRect on = QRect(w->mapTo(screen, QPoint(0, 0)), w->size());
            EXPECT_TRUE(screen->rect().contains(on)) << "off the screen";
            QString text;
            if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
            if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
            const bool option = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
            if (option) text = static_cast<QAbstractButton*>(w)->text();
            if (!text.isEmpty() && (option || !qobject_cast<QAbstractButton*>(w))) {
                EXPECT_GE(textContrast(img, inFrame(w, textArea(w))), 4.5)
                    << "unreadable: " << text.toStdString();
            }
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !text.isEmpty()) {
                EXPECT_LE(l->sizeHint().width(), l->width()) << "cut: " << text.toStdString();
            }
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                EXPECT_LE(b->sizeHint().width(), b->width()) << "cut";
                // A column of menu buttons shares one width; a button across the screen is stretched.
                EXPECT_LE(b->width(), std::max(3 * b->sizeHint().width(), 500)) << "stretched";
            }
            if (auto* box = qobject_cast<QLineEdit*>(w); box && box->echoMode() == QLineEdit::Password) {
                const QString before = box->text();
                box->setText(QStringLiteral("AB"));
                EXPECT_EQ(box->displayText(), QStringLiteral("**"));
                box->setText(before);
            }
        }
    }

    // Each control the keyboard reaches shows the focus: yellow over a good part of it.
    void checkFocusFaces(const QString& shot) {
        SCOPED_TRACE(shot.toStdString());
        QWidget* screen = frame.topScreen();
        prompter.allowMessages(true); // a focus check may refuse a box and send the focus elsewhere
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(screen) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
            if (w->window() != screen->window() || qobject_cast<QAbstractItemView*>(w)) continue;
            if (screen->objectName() == QLatin1String("FrmService1") && qobject_cast<QPushButton*>(w))
                continue; // this chooser's buttons turn blue, as they always did
            w->setFocus();
            QCoreApplication::processEvents();
            if (!w->hasFocus()) continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_GT(shareOf(w->grab().toImage().convertToFormat(QImage::Format_RGB32), yellowish), 0.3);
        }
        prompter.allowMessages(false);
    }
};

TEST_F(MastersLook, EveryScreenIsPaintedReadableAndWhole) {
    ctx.serviceMode = ServiceMode::ServiceConsole; // the profile editor with its port and password frames
    const char* screens[] = {names::kMasterMenu,  names::kMaster,      names::kService1,
                             names::kVehicleList, names::kVehicleType, names::kNewState,
                             names::kClient,      names::kTesterName,  names::kPasswordSetting,
                             names::kSettingMenu, names::kSerialNo,    names::kLastSerialNo};
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        frame.resize(size);
        QCoreApplication::processEvents();
        for (const char* name : screens) {
            const QString shot = QStringLiteral("%1-%2").arg(QLatin1String(name)).arg(size.width());
            ctx.masterEditMode = MasterEditMode::Add;
            open(name);
            checkScreen(shot);
            checkFocusFaces(shot);
            if (QLatin1String(name) == QLatin1String(names::kMasterMenu)) {
                // The chooser and the vehicle list are frames of the same screen.
                QTest::mouseClick(child<QPushButton>("CmdMod"), Qt::LeftButton);
                checkScreen(shot + QStringLiteral("-chooser"));
                QTest::mouseClick(child<QPushButton>("CmdCancel"), Qt::LeftButton);
                QTest::mouseClick(child<QPushButton>("CmdView"), Qt::LeftButton);
                checkScreen(shot + QStringLiteral("-list"));
            }
            frame.closeScreen(frame.topScreen());
            settle();
        }
    }
}

TEST_F(MastersLook, GridColumnsShowTheNamesWhole) {
    struct Case {
        const char* screen;
        const char* button; // shows the grid
    };
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        frame.resize(size);
        QCoreApplication::processEvents();
        for (const Case& c : {Case{names::kVehicleList, nullptr}, Case{names::kMasterMenu, "CmdView"},
                              Case{names::kVehicleType, nullptr}}) {
            SCOPED_TRACE(c.screen);
            open(c.screen);
            if (c.button) QTest::mouseClick(child<QPushButton>(c.button), Qt::LeftButton);
            auto* grid = child<QTableView>("DataGrid1");
            QCoreApplication::processEvents();
            for (int col = 0; col < grid->model()->columnCount(); ++col) {
                const QString text = grid->model()->index(0, col).data().toString();
                if (col == 1 && QLatin1String(c.screen) == QLatin1String(names::kVehicleType)) continue;
                EXPECT_GE(grid->columnWidth(col), grid->fontMetrics().horizontalAdvance(text) + 12)
                    << text.toStdString() << " at " << size.width();
            }
            frame.closeScreen(frame.topScreen());
            settle();
        }
    }
}

TEST_F(MastersLook, ShiftTabNeverStopsOnTheScreenItself) {
    for (const char* name :
         {names::kSettingMenu, names::kNewState, names::kVehicleType, names::kTesterName}) {
        SCOPED_TRACE(name);
        QWidget* screen = open(name);
        for (int i = 0; i < 12; ++i) {
            key(Qt::Key_Backtab);
            ASSERT_NE(focused(), screen) << i;
            ASSERT_TRUE(focused() && screen->isAncestorOf(focused())) << i;
        }
        frame.closeScreen(screen);
        settle();
    }
}

} // namespace
} // namespace fx::test
