#pragma once

#include "StylePrefixes.h"

#include <QColor>
#include <QDialog>
#include <memory>

class QComboBox;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class SubtitleDocument;
namespace Ui { class StyleDialog; }

// The font settings dialog. The newest object holds the current style.
class StyleDialog : public QDialog {
    Q_OBJECT
public:
    // `document` is the main window's document, restyled on saving.
    StyleDialog(SubtitleDocument& document, QWidget* parent);
    ~StyleDialog() override;

    SubtitleStyle Style;

    void LoadDialogState();
    void FillDefaultFields();
    void FillCustomFields(bool storedPositions);
    void ComposeStylePrefixes();
    void RestyleDocument();
    StyleFields fields() const;
    bool defaultChecked() const;

    void defaultToggled();
    void chooseColor();
    void showFontNames();
    void fontNameChosen();
    void showFontSizes();
    void fontSizeChosen();
    void save();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillOnOpening();
    void takeFinalStyle();
    bool leftFieldKeyDown(const QKeyEvent& key);
    bool topFieldKeyDown(const QKeyEvent& key);
    bool isPositionKey(const QKeyEvent& key) const;

    void runReported(void (StyleDialog::*handler)());
    bool positionKeyPressed(QObject* edit, const QKeyEvent& key);
    void panelReleased(QObject* panel, const QMouseEvent& release);
    void setDefaultChecked(bool checked);
    void fillPanels(const QString& colorName, const QString& fontName, const QString& sizeName);
    void setPanelColor(const QColor& color);
    void showList(QComboBox* list);
    void chooseFromList(QComboBox* list, QLabel* panel);
    void centreOnScreen();

    std::unique_ptr<Ui::StyleDialog> ui;
    SubtitleDocument& document_;
    QColor lastConfirmedColor_ = Qt::black;
};
