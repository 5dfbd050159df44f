/*
 * Declares a dialog that edits the subtitle style in its own fields and publishes the result as
 * Style. Showing it loads the stored values, the handlers change the fields, and done() refreshes
 * Style on the way out; saving also restyles the document and writes the store.
 */
#pragma once

#include "StylePrefixes.h"

#include <QColor>
#include <QDialog>
#include <memory>

// Used here by pointer or reference only, so the full headers stay in the .cpp.
class QComboBox;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class SubtitleDocument;
namespace Ui { class TFontOptionForm; }

// The font settings dialog. The newest object holds the current style.
class TFontOptionForm : public QDialog {
    Q_OBJECT
public:
    // `document` is the main window's document, restyled on saving.
    TFontOptionForm(SubtitleDocument& document, QWidget* parent);
    ~TFontOptionForm() override;

    SubtitleStyle Style;

    void LoadDialogState();
    void FillDefaultFields();
    // `storedPositions` chooses the stored left and top; otherwise the design values 190 and 270
    // are shown.
    void FillCustomFields(bool storedPositions);
    void ComposeStylePrefixes();
    void RestyleDocument();
    StyleFields fields() const;
    bool defaultChecked() const;

    void CheckBoxDefaultClick();
    void PanelColorClick();
    void PanelNameClick();
    void FontNameComboBoxChange();
    void PanelSizeClick();
    void FontSizeComboBoxChange();
    void SaveButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    // True means the key is used up; Edit1KeyPress() instead answers whether it may reach the
    // edit.
    bool Edit1KeyDown(const QKeyEvent& key);
    bool Edit2KeyDown(const QKeyEvent& key);
    bool Edit1KeyPress(const QKeyEvent& key) const;

    void runReported(void (TFontOptionForm::*handler)());
    bool positionKeyPressed(QObject* edit, const QKeyEvent& key);
    void panelReleased(QObject* panel, const QMouseEvent& release);
    void setDefaultChecked(bool checked);
    void fillPanels(const QString& colorName, const QString& fontName, const QString& sizeName);
    void setPanelColor(const QColor& color);
    void showList(QComboBox* list);
    void chooseFromList(QComboBox* list, QLabel* panel);
    void centreOnScreen();

    std::unique_ptr<Ui::TFontOptionForm> ui;
    // Not owned; must outlive the dialog.
    SubtitleDocument& document_;
    QColor lastConfirmedColor_ = Qt::black;
};
