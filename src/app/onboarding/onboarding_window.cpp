/*
 * Builds the welcome window once from fixed texts and two groups, granted and missing, both always
 * present. showModel runs at construction and on every model change; it shows one group and hides
 * the other, moves the default-button mark and refreshes the diagnosis. Buttons and shortcuts
 * either close the window, which emits closed() after an accepted close, or call back through the
 * given Actions, skipping any that are empty.
 */
#include "app/onboarding/onboarding_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/onboarding/onboarding_glyphs.h"
#include "app/onboarding/onboarding_model.h"
#include "window_kit/window_access.h"

namespace tilvar {
namespace {

constexpr int kSpacing = 18;
constexpr int kMargin = 28;
constexpr int kSymbolSize = 40;
constexpr int kCheckSize = 18;

// The copy uses the explicit length, since a string_view need not end in a null.
QString text(std::string_view view) {
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QLabel* wrapped(const QString& content, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    // Lets the user select and copy the text with the mouse, the diagnosis included.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QLabel* secondary(const QString& content, QWidget* parent) {
    QLabel* label = wrapped(content, parent);
    QPalette palette = label->palette();
    // Secondary text takes the palette's placeholder colour, a dimmer tone that follows the
    // palette in use.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

QLabel* headline(const QString& content, QWidget* parent) {
    QLabel* label = wrapped(content, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFont scaled(QFont font, qreal factor) {
    // The size is relative to the inherited font, so a factor of 1.6 makes the headline 60% larger
    // than the window's text.
    font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

// Returns the group widget and hands its column back through `layout`; zero margins keep group
// contents aligned with the window's own margin.
QWidget* group(QWidget* parent, QVBoxLayout*& layout) {
    auto* widget = new QWidget(parent);
    layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    return widget;
}

}  // namespace

OnboardingWindow::OnboardingWindow(OnboardingModel& model, Actions actions, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(model),
      actions_(std::move(actions)) {
    setWindowTitle(text(onboarding_text::windowTitle));
    setAccessibleName(windowTitle());
    // The size is fixed, so text wraps inside 520 × 420 instead of resizing the window.
    setFixedSize(kSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kSpacing);
    auto* symbol = new QLabel(this);
    symbol->setPixmap(
        symbolPixmap(kSymbolSize, palette().color(QPalette::Highlight), devicePixelRatioF()));
    layout->addWidget(symbol);
    QLabel* title = wrapped(text(onboarding_text::headline), this);
    QFont titleFont = scaled(title->font(), 1.6);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addWidget(secondary(text(onboarding_text::summary), this));
    granted_ = buildGrantedGroup();
    missing_ = buildMissingGroup();
    layout->addWidget(granted_);
    layout->addWidget(missing_);
    layout->addStretch(1);

    addWindowShortcuts();
    connect(&model_, &OnboardingModel::changed, this, &OnboardingWindow::showModel);
    // The current reading is drawn once here, because changed() fires only on later differences.
    showModel();
}

QWidget* OnboardingWindow::buildGrantedGroup() {
    QVBoxLayout* layout = nullptr;
    QWidget* widget = group(this, layout);
    auto* line = new QWidget(widget);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    lineLayout->setSpacing(8);
    auto* check = new QLabel(line);
    check->setPixmap(checkmarkPixmap(kCheckSize, devicePixelRatioF()));
    lineLayout->addWidget(check);
    lineLayout->addWidget(headline(text(onboarding_text::granted), line), 1);
    layout->addWidget(line);
    layout->addWidget(secondary(text(onboarding_text::grantedHint), widget));
    start_ = new QPushButton(text(onboarding_text::start), widget);
    start_->setAccessibleName(start_->text());
    start_->setFont(scaled(start_->font(), 1.1));
    start_->setMinimumHeight(34);
    // Start only closes the window; the controller learns of it through closed().
    connect(start_, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(start_, 0, Qt::AlignLeft);
    return widget;
}

QWidget* OnboardingWindow::buildMissingGroup() {
    QVBoxLayout* layout = nullptr;
    QWidget* widget = group(this, layout);
    auto* explanation = new QWidget(widget);
    auto* explanationLayout = new QVBoxLayout(explanation);
    explanationLayout->setContentsMargins(0, 0, 0, 0);
    explanationLayout->setSpacing(6);
    explanationLayout->addWidget(headline(text(onboarding_text::missingHeadline), explanation));
    explanationLayout->addWidget(secondary(text(onboarding_text::missingText), explanation));
    // Stays empty until showModel sets it from the reading's problem.
    diagnosis_ = wrapped(QString(), explanation);
    explanationLayout->addWidget(diagnosis_);
    layout->addWidget(explanation);

    check_ = new QPushButton(text(onboarding_text::checkAgain), widget);
    check_->setAccessibleName(check_->text());
    check_->setFont(scaled(check_->font(), 1.1));
    check_->setMinimumHeight(34);
    // Check Again only asks for a fresh reading; the window changes only if the model then emits
    // changed().
    connect(check_, &QPushButton::clicked, this, [this] {
        if (actions_.checkAgain) actions_.checkAgain();
    });
    layout->addWidget(check_, 0, Qt::AlignLeft);

    auto* help = new QWidget(widget);
    auto* helpLayout = new QVBoxLayout(help);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLayout->setSpacing(6);
    helpToggle_ = new QToolButton(help);
    helpToggle_->setText(text(WindowAccess::helpTitle));
    helpToggle_->setAccessibleName(helpToggle_->text());
    helpToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    helpToggle_->setArrowType(Qt::RightArrow);
    helpToggle_->setCheckable(true);
    helpToggle_->setAutoRaise(true);
    help_ = secondary(text(WindowAccess::helpText), help);
    // The help starts folded; the toggle's arrow and the text's visibility then follow its checked
    // state.
    help_->setVisible(false);
    connect(helpToggle_, &QToolButton::toggled, this, [this](bool open) {
        helpToggle_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        help_->setVisible(open);
    });
    helpLayout->addWidget(helpToggle_, 0, Qt::AlignLeft);
    helpLayout->addWidget(help_);
    layout->addWidget(help);
    return widget;
}

void OnboardingWindow::addWindowShortcuts() {
    auto* close = new QShortcut(QKeySequence(QStringLiteral("Ctrl+W")), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    auto* minimize = new QShortcut(QKeySequence(QStringLiteral("Ctrl+M")), this);
    connect(minimize, &QShortcut::activated, this, &QWidget::showMinimized);
    auto* quit = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    connect(quit, &QShortcut::activated, this, [this] {
        if (actions_.quit) actions_.quit();
    });
}

void OnboardingWindow::showModel() {
    const OnboardingView view = onboardingView(model_.reading());
    const bool granted = view.group == OnboardingGroup::granted;
    granted_->setVisible(granted);
    missing_->setVisible(!granted);
    // Marking the visible button as default draws it as the default; Return itself is handled in
    // keyPressEvent.
    start_->setDefault(granted);
    check_->setDefault(!granted);
    diagnosis_->setText(QString::fromStdString(view.diagnosis));
}

QPushButton* OnboardingWindow::defaultButton() const {
    // This is decided from the model, and it agrees with showModel because onboardingView picks
    // granted exactly when the reading is trusted.
    return model_.trusted() ? start_ : check_;
}

void OnboardingWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Only an accepted close reports closed(), so a refused close leaves the controller's window
    // and poll in place.
    if (event->isAccepted()) emit closed();
}

void OnboardingWindow::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is ignored so keypad Enter counts as plain; Shift+Return or Ctrl+Return
    // fall through to QWidget.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // click() presses the shown button even when focus is on another widget, and the event is
        // not passed on.
        defaultButton()->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace tilvar
