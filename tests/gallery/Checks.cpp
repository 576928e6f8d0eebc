#include "Checks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace fx::gallery {

namespace {

// sRGB channel values made linear, looked up: the checks compare many pixels.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int c = 0; c < 256; ++c) {
            const double s = c / 255.0;
            t[size_t(c)] = s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

double luminance(QRgb c) {
    const auto& t = linearTable();
    return 0.2126 * t[size_t(qRed(c))] + 0.7152 * t[size_t(qGreen(c))] + 0.0722 * t[size_t(qBlue(c))];
}

double ratioOf(double la, double lb) {
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

// Shown on the screen: the widget and every parent up to root are visible.
bool shown(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (!p->isVisible() && p != root) return false;
        if (p == root) return true;
    }
    return false;
}

// The widget's rectangle in root's coordinates, cut by every parent (what of it can be seen at all).
QRect visibleRect(const QWidget* w, const QWidget* root) {
    QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        r &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
    return r & root->rect();
}

QString withoutMnemonic(QString text) {
    // "&&" is a literal ampersand; a single "&" marks the access key and is not drawn.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

bool isRichLabel(const QLabel* l) {
    return l->textFormat() == Qt::RichText ||
           (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// Where the text of a widget is drawn, in the widget's coordinates, and the room it has; empty when the
// widget shows no text of its own.
struct TextBox {
    QRect room;   // where the text must fit
    QRect needed; // what the text takes, placed as drawn
    QColor colour;
    QString text;
};

QRect placed(const QRect& room, QSize size, Qt::Alignment align) {
    return QStyle::alignedRect(Qt::LeftToRight, align, size, room);
}

std::optional<TextBox> textBoxOf(QWidget* w) {
    TextBox b;
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || l->pixmap().isNull() == false) return std::nullopt;
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        b.room = room;
        b.colour = l->palette().color(l->foregroundRole());
        if (isRichLabel(l)) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(l->text());
            b.text = doc.toPlainText();
            if (l->wordWrap()) doc.setTextWidth(room.width());
            const QSize need(int(std::ceil(l->wordWrap() ? doc.idealWidth() : doc.size().width())),
                             int(std::ceil(doc.size().height())));
            b.needed = placed(room, need, l->alignment());
        } else {
            b.text = l->text();
            int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
            b.needed = fm.boundingRect(room, flags, l->text());
        }
        return b;
    }
    if (auto* btn = qobject_cast<QAbstractButton*>(w)) {
        if (btn->text().isEmpty()) return std::nullopt;
        QStyleOptionButton opt;
        opt.initFrom(btn);
        opt.text = btn->text();
        opt.icon = btn->icon();
        opt.iconSize = btn->iconSize();
        QStyle::SubElement el = QStyle::SE_PushButtonContents;
        Qt::Alignment align = Qt::AlignCenter;
        if (qobject_cast<QCheckBox*>(btn)) {
            el = QStyle::SE_CheckBoxContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<QRadioButton*>(btn)) {
            el = QStyle::SE_RadioButtonContents;
            align = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (!qobject_cast<QPushButton*>(btn)) {
            return std::nullopt; // tool buttons and others draw their text their own way
        }
        b.room = btn->style()->subElementRect(el, &opt, btn);
        b.text = withoutMnemonic(btn->text());
        QSize need = fm.size(Qt::TextShowMnemonic, btn->text());
        if (!btn->icon().isNull()) need.rwidth() += btn->iconSize().width() + 4;
        b.needed = placed(b.room, need, align);
        b.colour = btn->palette().color(btn->foregroundRole());
        return b;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        const QString shownText = e->displayText();
        if (shownText.isEmpty()) return std::nullopt;
        b.room = e->rect().adjusted(3, 3, -3, -3);
        b.text = shownText;
        b.needed =
            placed(b.room, QSize(std::min(fm.horizontalAdvance(shownText), b.room.width()), fm.height()),
                   e->alignment());
        b.colour = e->palette().color(QPalette::Text);
        return b;
    }
    return std::nullopt;
}

// Controls that hold the operator's eye: a text, a button, a box, a list. Panels and shapes are not.
bool isLeafControl(const QWidget* w) {
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) return false; // a border drawn over a panel
    if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty() || !l->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// The contrast that at least 80 % of the background pixels reach (a border or a neighbour's edge does not
// decide it, a background that is faint over most of the widget does).
double backgroundContrast(const QImage& image, const QRect& area, const QRect& textRect, const QColor& text) {
    std::vector<double> ratios;
    const double lt = luminance(text.rgb());
    const QRect a = area & image.rect();
    const QRect skip = textRect.adjusted(-2, -2, 2, 2);
    const int step = std::max(1, int(std::sqrt(double(a.width()) * a.height() / 4000.0)));
    for (int y = a.top(); y <= a.bottom(); y += step)
        for (int x = a.left(); x <= a.right(); x += step)
            if (!skip.contains(x, y)) ratios.push_back(ratioOf(lt, luminance(image.pixel(x, y))));
    if (ratios.size() < 8) {
        // The text fills its widget: the pixels in the text's box that are not the text's own colour.
        for (int y = a.top(); y <= a.bottom(); y += step)
            for (int x = a.left(); x <= a.right(); x += step) {
                const double r = ratioOf(lt, luminance(image.pixel(x, y)));
                if (r > 1.5) ratios.push_back(r);
            }
    }
    if (ratios.empty()) return 1.0;
    const auto nth = ratios.begin() + qsizetype(ratios.size() / 5);
    std::nth_element(ratios.begin(), nth, ratios.end());
    return *nth;
}

} // namespace

QString WidgetName(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = withoutMnemonic(b->text());
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return text.isEmpty() ? cls : cls + QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
}

double ContrastRatio(const QColor& a, const QColor& b) {
    return ratioOf(luminance(a.rgb()), luminance(b.rgb()));
}

void CheckLayout(const QString& screen, QWidget* root, const QImage& image, QPoint origin,
                 const QString& shot, std::vector<Finding>& out) {
    auto add = [&](const QString& check, const QWidget* w, const QString& detail) {
        out.push_back({screen, check, WidgetName(w), detail, shot});
    };
    QList<QWidget*> leaves;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!shown(w, root) || w->window() != root->window()) continue;
        const QRect vis = visibleRect(w, root);
        if (vis.isEmpty()) continue;
        if (isLeafControl(w)) leaves << w;
        if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            // A tab's caption elided or cut by its tab.
            const QFontMetrics tfm(tabs->font());
            for (int i = 0; i < tabs->count(); ++i) {
                const QString text = withoutMnemonic(tabs->tabText(i));
                const int room = tabs->tabRect(i).width() - 8;
                if (tabs->isTabVisible(i) && tfm.horizontalAdvance(text) > room)
                    add(QStringLiteral("text-fit"), w,
                        QStringLiteral("tab \"%1\" needs %2 px, has %3")
                            .arg(text)
                            .arg(tfm.horizontalAdvance(text))
                            .arg(room));
            }
        }
        const auto box = textBoxOf(w);
        if (!box) continue;
        // Text fit: within the room the widget gives it, and within what its parents let be seen.
        const QRect inRoot = box->needed.translated(w->mapTo(root, QPoint(0, 0)));
        if (box->needed.width() > box->room.width() + 1 || box->needed.height() > box->room.height() + 1 ||
            !vis.adjusted(-1, -1, 1, 1).contains(inRoot & root->rect()) || !root->rect().contains(inRoot))
            if (!qobject_cast<QLineEdit*>(w))
                add(QStringLiteral("text-fit"), w,
                    QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                        .arg(box->text.left(40))
                        .arg(box->needed.width())
                        .arg(box->needed.height())
                        .arg(box->room.width())
                        .arg(box->room.height()));
        // Contrast against what is painted behind the text, disabled controls aside (they are not read).
        if (!w->isEnabled()) continue;
        const QRect area = (box->room.translated(w->mapTo(root, QPoint(0, 0))) & vis).translated(origin);
        const QRect textRect =
            (box->needed.translated(w->mapTo(root, QPoint(0, 0))) & vis).translated(origin);
        const double ratio = backgroundContrast(image, area, textRect, box->colour);
        if (ratio < 4.5)
            add(QStringLiteral("contrast"), w,
                QStringLiteral("%1 on its background: %2:1").arg(box->colour.name()).arg(ratio, 0, 'f', 2));
    }
    // Overlaps between controls that are not inside each other.
    for (qsizetype i = 0; i < leaves.size(); ++i)
        for (qsizetype j = i + 1; j < leaves.size(); ++j) {
            QWidget* a = leaves[i];
            QWidget* b = leaves[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const QRect both = visibleRect(a, root) & visibleRect(b, root);
            if (both.width() < 2 || both.height() < 2) continue;
            add(QStringLiteral("overlap"), a,
                QStringLiteral("over %1 (%2x%3 px)").arg(WidgetName(b)).arg(both.width()).arg(both.height()));
        }
}

void CheckBackground(const QString& screen, QWidget* root, const QString& shot, std::vector<Finding>& out) {
    // A screen that paints nothing leaves its pixels transparent in its own picture: there the screen under
    // it shows through.
    // (grab() would paint the palette's background behind any screen: render the screen as it is drawn inside
    // the frame instead.)
    QImage own(root->size(), QImage::Format_ARGB32);
    own.fill(Qt::transparent);
    root->render(&own, QPoint(), QRegion(), QWidget::DrawChildren);
    qint64 clear = 0;
    for (int y = 0; y < own.height(); y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(own.constScanLine(y));
        for (int x = 0; x < own.width(); x += 2)
            if (qAlpha(line[x]) < 250) ++clear;
    }
    const qint64 total = qint64(own.width() / 2 + 1) * (own.height() / 2 + 1);
    if (clear * 200 > total)
        out.push_back({screen, QStringLiteral("background"), WidgetName(root),
                       QStringLiteral("%1 % of the screen not painted").arg(100.0 * clear / total, 0, 'f', 1),
                       shot});
}

void CheckFocusShown(const QString& screen, QWidget* focused, const QString& shot,
                     std::vector<Finding>& out) {
    // Lists and tab rows show the focus by their current row or tab; every other stop is a button or a box,
    // whose focus is its yellow face.
    if (qobject_cast<QAbstractItemView*>(focused) || qobject_cast<QTabBar*>(focused)) return;
    const bool control = qobject_cast<QAbstractButton*>(focused) || qobject_cast<QLineEdit*>(focused) ||
                         qobject_cast<QComboBox*>(focused) || qobject_cast<QAbstractSpinBox*>(focused) ||
                         qobject_cast<QTextEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused);
    if (!control && qobject_cast<QAbstractScrollArea*>(focused)) {
        // A page or picture area: a yellow frame round it.
        const QImage img = focused->grab().toImage().convertToFormat(QImage::Format_RGB32);
        qint64 ring = 0, yellow = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (x > 2 && y > 2 && x < img.width() - 3 && y < img.height() - 3) continue;
                ++ring;
                const QRgb c = img.pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) < 110) ++yellow;
            }
        if (ring == 0 || yellow * 2 < ring)
            out.push_back({screen, QStringLiteral("focus"), WidgetName(focused),
                           QStringLiteral("focused, %1 % of its frame yellow")
                               .arg(ring ? 100.0 * yellow / ring : 0.0, 0, 'f', 0),
                           shot});
        return;
    }
    if (!control) {
        out.push_back({screen, QStringLiteral("focus"), WidgetName(focused),
                       QStringLiteral("a focus stop that is no control shows nothing"), shot});
        return;
    }
    const QImage img = focused->grab().toImage().convertToFormat(QImage::Format_RGB32);
    qint64 yellow = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qRed(line[x]) > 200 && qGreen(line[x]) > 200 && qBlue(line[x]) < 110) ++yellow;
    }
    const qint64 total = qint64(img.width()) * img.height();
    // An option may show it by its yellow text and mark alone (the chosen option of a pair, which the arrow
    // keys move with the focus); a button or box by its face.
    const bool option = qobject_cast<QCheckBox*>(focused) || qobject_cast<QRadioButton*>(focused);
    if (total == 0 || yellow * (option ? 20 : 5) < total)
        out.push_back(
            {screen, QStringLiteral("focus"), WidgetName(focused),
             QStringLiteral("focused, %1 % yellow").arg(total ? 100.0 * yellow / total : 0.0, 0, 'f', 0),
             shot});
}

} // namespace fx::gallery
