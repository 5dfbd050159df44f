/*
 * Sets the window's fonts in pixels, from the general to the particular: the window, then every
 * widget in the content frame, then single widgets that differ. The order matters, because each
 * later call replaces what an earlier one gave.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

namespace {

// Families are tried in order, so a later one steps in where an earlier one is not installed.
QFont DesignFont(const QStringList& families, int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

const QStringList SansSerif{QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")};

} // namespace

void MainWindow::applyDesignFonts()
{
    setFont(DesignFont(SansSerif, 11));
    const QFont controls = DesignFont(SansSerif, 16);
    for (QWidget* widget : ui->contentFrame->findChildren<QWidget*>())
        widget->setFont(controls);
    ui->editButton->setFont(controls);
    ui->continueButton->setFont(controls);
    ui->titleLabel->setFont([] {
        QFont font = DesignFont({QStringLiteral("Monotype Corsiva"), QStringLiteral("URW Chancery L"), QStringLiteral("Serif")}, 24, true);
        font.setItalic(true);
        return font;
    }());
    ui->positionCaption->setFont(DesignFont(SansSerif, 15));
    ui->positionLabel->setFont(DesignFont(SansSerif, 16, true));
    // font() is the window's own 11 pixel font set at the top, replacing the 16 of the loop.
    ui->styleButton->setFont(font());
    ui->statusLabel->setFont(font());
    // Measured after the font is set: with a line spacing of 14, the height is 30.
    ui->statusLabel->setFixedHeight(2 * ui->statusLabel->fontMetrics().lineSpacing() + 2);
    // Smaller than the design: the stand-in CJK glyphs run wider, and the help must fit.
    ui->helpText->setFont(DesignFont(SansSerif, 11));
    ui->documentView->setFont(DesignFont({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")}, 16));
    ui->taglineLabel->setFont(DesignFont({QStringLiteral("MS Serif"), QStringLiteral("Serif")}, 11));
}
