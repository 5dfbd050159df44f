#pragma once

#include "StylePrefixes.h"

#include <QColor>
#include <QDialog>
#include <memory>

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
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();

    std::unique_ptr<Ui::TFontOptionForm> ui;
    SubtitleDocument& document_;
    QColor lastConfirmedColor_ = Qt::black;
};
