#pragma once

#include <QDialog>
#include <QFont>

class QComboBox;
class QFontComboBox;
class QLabel;

namespace nippo {

// The seal's font dialog ("フォント変更"): a font that writes Japanese and a
// size, with a Japanese sample. Only the name and the size reach the seal,
// so it offers no style.
class FontChooser : public QDialog
{
    Q_OBJECT
public:
    explicit FontChooser(const QFont &current, QWidget *parent = nullptr);

    // The chosen family at the chosen point size.
    QFont chosenFont() const;

private:
    void showSample();

    QFontComboBox *m_family = nullptr;
    QComboBox *m_size = nullptr;
    QLabel *m_sample = nullptr;
};

}  // namespace nippo
