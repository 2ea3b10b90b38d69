/*
 * Lays out settings pages as a scrolling column of titled sections. FormPage owns a content widget
 * whose layout holds the heading, then the sections and widgets, then a trailing stretch; every
 * addition goes before that stretch, so content stays packed at the top. Each FormSection draws a
 * framed box of rows separated by thin lines, with an optional bold header above and an optional
 * footnote below.
 */
#include "app/settings_window/form_page.h"

#include <QHBoxLayout>

namespace tilvar {

QLabel* makeFootnote(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    QFont font = label->font();
    // Footnotes are 92 percent of the label's font size, e.g. 10 pt becomes 9.2 pt.
    font.setPointSizeF(font.pointSizeF() * 0.92);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    return label;
}

FormSection::FormSection(const QString& header, QWidget* parent)
    : QWidget(parent), box_(new QFrame(this)), rows_(new QVBoxLayout(box_)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // An empty header adds no title label at all.
    if (!header.isEmpty()) {
        auto* title = new QLabel(header, this);
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        title->setContentsMargins(4, 0, 0, 0);
        layout->addWidget(title);
    }
    box_->setAutoFillBackground(true);
    // Not Base: checkboxes and fields draw their insides in Base, and must stand out.
    box_->setBackgroundRole(QPalette::AlternateBase);
    box_->setFrameShape(QFrame::StyledPanel);
    rows_->setContentsMargins(12, 8, 12, 8);
    rows_->setSpacing(8);
    layout->addWidget(box_);
    // The footer exists from the start but stays hidden until setFooter gets non-empty text.
    footer_ = makeFootnote(QString(), this);
    footer_->setContentsMargins(4, 0, 4, 0);
    footer_->hide();
    layout->addWidget(footer_);
}

void FormSection::addSeparatorIfNeeded() {
    // A line goes between rows only, never before the first.
    if (rows_->count() == 0) return;
    auto* line = new QFrame(box_);
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    line->setFixedHeight(1);
    rows_->addWidget(line);
}

void FormSection::addRow(const QString& label, QWidget* control) {
    addSeparatorIfNeeded();
    auto* row = new QWidget(box_);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(label, row);
    // The label is the control's buddy, so a mnemonic in it focuses the control.
    text->setBuddy(control);
    layout->addWidget(text);
    layout->addStretch(1);
    control->setParent(row);
    layout->addWidget(control);
    // An accessible name set by the caller is kept; otherwise the row's label serves.
    if (control->accessibleName().isEmpty()) control->setAccessibleName(label);
    rows_->addWidget(row);
}

void FormSection::addWidget(QWidget* content) {
    addSeparatorIfNeeded();
    content->setParent(box_);
    rows_->addWidget(content);
}

void FormSection::setFooter(const QString& text) {
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

void FormSection::setPlain(bool plain) {
    // Plain mode drops the fill, the frame and the inner margins, so content sits flush; false
    // restores the constructor's 12 and 8 margins.
    box_->setAutoFillBackground(!plain);
    box_->setFrameShape(plain ? QFrame::NoFrame : QFrame::StyledPanel);
    rows_->setContentsMargins(plain ? 0 : 12, plain ? 0 : 8, plain ? 0 : 12, plain ? 0 : 8);
}

QLabel* pageHeading(const QString& title, QWidget* parent) {
    auto* heading = new QLabel(title, parent);
    QFont big = heading->font();
    // Headings are bold and 1.35 times the default size.
    big.setPointSizeF(big.pointSizeF() * 1.35);
    big.setBold(true);
    heading->setFont(big);
    return heading;
}

FormPage::FormPage(const QString& title, QWidget* parent) : QScrollArea(parent) {
    // The content widget is resized to fill the scroll area.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(this);
    sections_ = new QVBoxLayout(content);
    sections_->setContentsMargins(20, 16, 20, 20);
    sections_->setSpacing(18);
    sections_->addWidget(pageHeading(title, content));
    // This stretch stays last; addSection and addWidget insert at count() - 1, just before it.
    sections_->addStretch(1);
    setWidget(content);
}

FormSection* FormPage::addSection(const QString& header) {
    auto* section = new FormSection(header, widget());
    // E.g. with only the heading and the stretch, count() is 2, so the first section goes to index
    // 1.
    sections_->insertWidget(sections_->count() - 1, section);
    return section;
}

void FormPage::addWidget(QWidget* widget) {
    widget->setParent(this->widget());
    sections_->insertWidget(sections_->count() - 1, widget);
}

}  // namespace tilvar
