#include "app/form1.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include "app/error_box.h"
#include "app/event_table.h"
#include "app/window_guards.h"
#include "platform/widgets/progress_bar.h"

namespace pp {

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TImageFileList* ImageFiles = nullptr;
bool ListClicked = false;

namespace {

constexpr int kStatusHeight = 19;
constexpr int kSplitterWidth = 3;

QFont WindowFont(const char* family) {
  QFont font(family);
  font.setPixelSize(11);
  return font;
}

}  // namespace

TForm1::TForm1(QWidget* parent, const QString& desktop_dir, const QString& home_dir)
    : QWidget(parent) {
  setWindowTitle("Form1");
  setFont(WindowFont("Tahoma"));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  move(149, 109);
  resize(869, 585);
  ShellTreeView1 = new TShellTreeView(nullptr, desktop_dir, home_dir);
  CreateControls();
  ConnectEvents();
  ConnectKeys();
  // The tree selects the desktop while the window is built; that change
  // arrives before FormCreate and is ignored.
  ShellTreeView1->Populate();
  RunHandler([this] { FormCreate(this); });
  NameForScreenReaders();
  ShellTreeView1->setFocus();
}

TForm1::~TForm1() {
  // No event may reach a handler once the objects it uses are freed.
  FState = TFormState::kClosing;
  // The preview's thread writes buffers FormDestroy frees.
  FPreviewRunner.Finish();
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
  RunHandler([this] { FormDestroy(this); });
}

void TForm1::CreateControls() {
  Splitter1 = new QWidget(this);
  Splitter1->setGeometry(0, 0, kSplitterWidth, height());
  Splitter1->setCursor(Qt::SplitHCursor);
  Label1 = new QLabel("選擇檔案", this);
  Label1->setGeometry(248, 8, 48, 13);
  Label2 = new QLabel("選擇資料夾", this);
  Label2->setGeometry(24, 8, 60, 13);
  Label3 = new QLabel("上傳清單", this);
  Label3->setGeometry(248, 304, 48, 13);
  CreateScrollBox();
  CreateLists();
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
  CreateButtons();
  NameControls();
  setTabOrder(ShellTreeView1, ListView1);
  setTabOrder(ListView1, ListView2);
  setTabOrder(ListView2, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button3);
  setTabOrder(Button3, Button4);
  setTabOrder(Button4, Button5);
}

// The design names; a drag's payload names its list by them.
void TForm1::NameControls() {
  setObjectName("Form1");
  const std::pair<QObject*, const char*> names[] = {
      {Splitter1, "Splitter1"},   {Label1, "Label1"},         {Label2, "Label2"},
      {Label3, "Label3"},         {ScrollBox1, "ScrollBox1"}, {ShellTreeView1, "ShellTreeView1"},
      {Splitter2, "Splitter2"},   {Panel1, "Panel1"},         {Image1, "Image1"},
      {StatusBar1, "StatusBar1"}, {ListView1, "ListView1"},   {ListView2, "ListView2"},
      {Button1, "Button1"},       {Button2, "Button2"},       {Button3, "Button3"},
      {Button4, "Button4"},       {Button5, "Button5"}};
  for (const auto& [control, name] : names) control->setObjectName(name);
}

void TForm1::CreateScrollBox() {
  ScrollBox1 = new QFrame(this);
  ScrollBox1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  ScrollBox1->setLineWidth(2);
  ScrollBox1->setGeometry(20, 32, 201, 529);
  ShellTreeView1->setParent(ScrollBox1);
  ShellTreeView1->setIndentation(19);
  Panel1 = new QFrame(ScrollBox1);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(1);
  Splitter2 = new TSplitter(ScrollBox1, ShellTreeView1, Panel1);
  Splitter2->resize(197, 3);
  Splitter2->Arrange(337);
  Image1 = new TImage(Panel1);
  Image1->setGeometry(1, 1, 195, 215);
}

void TForm1::CreateLists() {
  image_list_ = std::make_unique<TImageList>();
  ImageList1 = image_list_.get();
  ListView1 = new TListView(this);
  ListView1->setGeometry(244, 32, 517, 233);
  ListView1->SetAutoDrag(true);
  ListView2 = new TListView(this);
  ListView2->setGeometry(244, 328, 517, 233);
  ListView2->SetAutoDrag(true);
  ListView2->SetAcceptsDrops(true);
}

void TForm1::CreateButtons() {
  struct Place {
    QPushButton** button;
    const char* caption;
    int left, top, width;
  };
  const Place places[] = {{&Button1, "全選", 768, 32, 83},
                          {&Button2, "加入", 768, 64, 83},
                          {&Button3, "全選", 768, 328, 81},
                          {&Button4, "移除", 768, 360, 81},
                          {&Button5, "設定", 768, 392, 81}};
  for (const Place& place : places) {
    *place.button = new QPushButton(place.caption, this);
    (*place.button)->setGeometry(place.left, place.top, place.width, 25);
  }
}

void TForm1::ConnectEvents() {
  connect(ShellTreeView1, &TShellTreeView::Change, this, [this] {
    // The picture a preview decode under way is for leaves with its folder.
    FPreviewRunner.Stop();
    ChangeFolder();
  });
  connect(ShellTreeView1, &TShellTreeView::Renamed, this,
          Handler<const QString&, const QString&>([this](const QString& from, const QString& to) {
            ShellTreeView1Renamed(ShellTreeView1, from, to);
          }));
  for (auto failed : {&TShellTreeView::RenameFailed, &TShellTreeView::Failed})
    connect(ShellTreeView1, failed, this,
            Handler<const QString&>([](const QString& message) { ShowErrorMessage(message); }));
  connect(ListView1, &TListView::Click, this, Handler<>([this] { ListView1Click(ListView1); }));
  connect(ListView1, &TListView::SelectItem, this, Handler<int, bool>([this](int item, bool on) {
            ListView1SelectItem(ListView1, item, on);
          }));
  connect(ListView2, &TListView::Click, this, Handler<>([this] { ListView2Click(ListView2); }));
  connect(ListView2, &TListView::SelectItem, this, Handler<int, bool>([this](int item, bool on) {
            ListView2SelectItem(ListView2, item, on);
          }));
  for (TListView* list : {ListView1, ListView2})
    connect(list, &TListView::SelectItemsDone, this, Handler<>([this] { ShowAskedPreview(); }));
  connect(ListView2, &TListView::DragOver, this,
          Handler<QObject*, QPoint, bool&>([this](QObject* source, QPoint at, bool& accept) {
            ListView2DragOver(ListView2, source, at.x(), at.y(), accept);
          }));
  connect(ListView2, &TListView::DragDrop, this,
          Handler<QObject*, QPoint>([this](QObject* source, QPoint at) {
            ListView2DragDrop(ListView2, source, at.x(), at.y());
          }));
  connect(Button1, &QPushButton::clicked, this, Handler<>([this] { Button1Click(Button1); }));
  connect(Button2, &QPushButton::clicked, this, Handler<>([this] { Button2Click(Button2); }));
  connect(Button3, &QPushButton::clicked, this, Handler<>([this] { Button3Click(Button3); }));
  connect(Button4, &QPushButton::clicked, this, Handler<>([this] { Button4Click(Button4); }));
  connect(Button5, &QPushButton::clicked, this, Handler<>([this] { Button5Click(Button5); }));
}

void TForm1::FormCreate(QObject*) {
  // A folder seen again in this run is listed from what the pass kept of
  // its files, not decoded again.
  FKeptPictures = std::make_shared<TKeptPictures>();
  FPreviewSource = std::make_unique<TBitmap>();
  FPreviewDecoders = std::make_unique<TPictureDecoders>();
  FPreviewBlocks = std::make_unique<LastPictureBlocks>();
  Image1->SetResample(Handler<>([this] { ResamplePreview(); }));
  ImageList1->Clear();
  ImageFiles = new TImageFileList;
  ImageFiles->Clear();
  FProgressBar = new TProgressBar(StatusBar1);
  FProgressBar->setTextVisible(false);
  FProgressBar->hide();
  FProgressBar->setGeometry(StatusBar1->width() - 200, 2, 200, StatusBar1->height() - 4);
  FState = TFormState::kIdle;
}

void TForm1::FormDestroy(QObject*) {
  FKeptPictures.reset();
  delete ImageFiles;
  ImageFiles = nullptr;
  Image1->SetResample(nullptr);
  FPreviewSource.reset();
  FPreviewDecoders.reset();
  FPreviewBlocks.reset();
  delete FProgressBar;
  FProgressBar = nullptr;
}

void TForm1::Button5Click(QObject*) {
  TKeepFocus focus(this);
  if (Form2) Form2->exec();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!StatusBar1) return;
  Splitter1->setGeometry(0, 0, kSplitterWidth, height());
  StatusBar1->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // A thumbnail pass runs the event loop inside a handler that holds the
  // window's objects; closing then would pull them from under it. The pass
  // ends at once instead, and the window closes after the handler, once the
  // box showing its failure, if any, has been dismissed. A preview decode
  // is abandoned likewise, and the window closes once its handler returns.
  if (FState == TFormState::kReadingFolder || FFolderChanges > 0 || FPreviewRunner.Running()) {
    FCloseAsked = true;
    FPassRunner.Stop();
    FPreviewRunner.Stop();
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::CloseIfAsked() {
  if (!FCloseAsked) return;
  FCloseAsked = false;
  // Queued, so that the tree has finished raising the event that read the
  // folder; it also waits for the event loop to start, before which a pass
  // over the command line's folder runs.
  QMetaObject::invokeMethod(
      this, [this] { close(); }, Qt::QueuedConnection);
}

}  // namespace pp
