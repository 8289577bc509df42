// The pictures come drawn with their captions; the strip shows them side by side, each item
// remembering its index in the data.
#include "ui/ShooterViewsWindow.h"

#include "app/Startup.h"
#include "ui/DialogKit.h"
#include "ui/HelpKey.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

namespace mervanto {

namespace {

// Turns the pictures of a ShooterViewsData into icons in one horizontal list and hands the index
// of a double-clicked item to the data's Show. load keeps a pointer to the caller's data instead
// of a copy, and RunShooterViews stays in exec until the window closes, so its reference holds for
// that time. A picture that is empty or not Bgr24 gives a null image: its item keeps its place and
// caption but has no icon.
QImage ImageOf(const Picture& p) {
    if (p.Empty() || p.Format != PixelFormat::Bgr24) return {};
    // The row length is passed because these rows are packed; QImage would otherwise assume rows
    // padded to 4 bytes. A width of 5 means 15 bytes here, not 16.
    QImage image(p.Pixels.data(), p.Width, p.Height, qsizetype{p.Width} * 3, QImage::Format_BGR888);
    image = image.copy(); // owns its pixels beyond the picture
    // Qt expects the top row first, so bottom-up pixels are flipped vertically only.
    return p.Rows == RowOrder::BottomUp ? image.mirrored(false, true) : image;
}

} // namespace

TShooterViews::TShooterViews(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("ShooterViews");
    setWindowTitle("Shooter's Views");
    resize(1040, 400);

    auto* hint = new QLabel("Double-click a picture to put the 3D view there.", this);
    strip = new QListWidget(this);
    strip->setObjectName("ShooterViewsStrip");
    strip->setViewMode(QListView::IconMode);
    strip->setFlow(QListView::LeftToRight);
    strip->setWrapping(false);
    strip->setMovement(QListView::Static);
    strip->setIconSize(QSize(kStripPictureWidth, kStripPictureHeight));
    strip->setSpacing(6);
    strip->setMinimumHeight(kStripPictureHeight + 64); // a picture and its caption, no scrolling
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(strip, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // data_ is null before load and Show may be empty; a double click then does nothing.
        if (data_ && data_->Show) data_->Show(item->data(Qt::UserRole).toInt());
    });

    AddHelpKey(*this, kHelpRealView); // the pictures are the 3D view's, from each box

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(strip, 1);
    layout->addWidget(buttons);
}

void TShooterViews::load(ShooterViewsData& data) {
    data_ = &data;
    setWindowTitle(QString::fromStdString(data.Title));
    // clear deletes the old items, so a second load leaves no indices that belong to earlier data.
    strip->clear();
    for (std::size_t i = 0; i < data.Pictures.size(); ++i) {
        const ShooterPicture& p = data.Pictures[i];
        // Giving strip as the parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(ImageOf(p.Image))),
                                         QString::fromStdString(p.View.Caption), strip);
        item->setData(Qt::UserRole, int(i));
        item->setToolTip(QString::fromStdString(p.View.Caption));
    }
}

bool RunShooterViews(QWidget* parent, ShooterViewsData& data) {
    TShooterViews window(parent);
    window.load(data);
    CentreOnDesktop(window);
    window.exec();
    return true;
}

} // namespace mervanto
