#pragma once

// The grouped form every pane is: a title, then sections one below the
// other, each an optional header, a box of rows on the palette's alternate base
// colour, and an optional footnote in the secondary text colour. Scrolls
// when the window is too short.

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tilvar {

// Callout-sized, secondary, wrapping over the row's full width.
QLabel* makeFootnote(const QString& text, QWidget* parent = nullptr);

class FormSection : public QWidget {
    Q_OBJECT

  public:
    explicit FormSection(const QString& header, QWidget* parent = nullptr);

    // A row with `label` at the leading end and `control` at the trailing end.
    void addRow(const QString& label, QWidget* control);
    // A row `content` fills.
    void addWidget(QWidget* content);
    // The footnote below the box; an empty text hides it.
    void setFooter(const QString& text);
    QLabel* footer() const { return footer_; }
    // Without the box's background: for a picture or a lone button.
    void setPlain(bool plain);

  private:
    void addSeparatorIfNeeded();

    QFrame* box_;
    QVBoxLayout* rows_;
    QLabel* footer_;
};

// A pane's title, as every page shows it at its top.
QLabel* pageHeading(const QString& title, QWidget* parent);

class FormPage : public QScrollArea {
    Q_OBJECT

  public:
    explicit FormPage(const QString& title, QWidget* parent = nullptr);

    FormSection* addSection(const QString& header = {});
    // Anything else, full width (the About pane's heading).
    void addWidget(QWidget* widget);

  private:
    QVBoxLayout* sections_;
};

}  // namespace tilvar
