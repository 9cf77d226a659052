#pragma once

#include <QByteArray>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/form2.h"
#include "app/pass_runner.h"
#include "app/preview_runner.h"
#include "catalogue/image_file_list.h"
#include "catalogue/picture_decoders.h"
#include "platform/graphics/bitmap.h"
#include "platform/lists/image_list.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/list_view.h"
#include "platform/widgets/shell_tree_view.h"
#include "platform/widgets/splitter.h"
#include "thumbs/kept_pictures.h"
#include "thumbs/last_picture_blocks.h"

namespace pp {

// What the window is doing, as far as its handlers care.
enum class TFormState {
  kCreating,       // until FormCreate has run
  kIdle,           // a folder change is acted on
  kReadingFolder,  // a thumbnail pass runs, the window disabled
  kClosing,        // the window is being freed: no handler acts any more
};

// The main window. Its controls sit where the 96-dpi layout puts them; only
// the status bar and Splitter1 follow a resize. Its handlers are in one file
// a behaviour: form1_folder.cpp (folder change and thumbnail pass),
// form1_preview.cpp, form1_upload.cpp, form1_keys.cpp and form1_rename.cpp.
class TForm1 : public QWidget {
 public:
  // Empty folders mean the user's real desktop and home.
  explicit TForm1(QWidget* parent = nullptr, const QString& desktop_dir = {},
                  const QString& home_dir = {});
  ~TForm1() override;

  QWidget* Splitter1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QFrame* ScrollBox1 = nullptr;
  TShellTreeView* ShellTreeView1 = nullptr;
  TSplitter* Splitter2 = nullptr;
  QFrame* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TImageList* ImageList1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  TListView* ListView1 = nullptr;
  TListView* ListView2 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;

  void FormCreate(QObject* Sender);
  void FormDestroy(QObject* Sender);
  void ShellTreeView1Change(QObject* Sender);
  void ShellTreeView1Renamed(QObject* Sender, const QString& From, const QString& To);
  void ListView1Click(QObject* Sender);
  void ListView1SelectItem(QObject* Sender, int Item, bool Selected);
  void ListView2Click(QObject* Sender);
  void ListView2SelectItem(QObject* Sender, int Item, bool Selected);
  void ListView2DragOver(QObject* Sender, QObject* Source, int X, int Y, bool& Accept);
  void ListView2DragDrop(QObject* Sender, QObject* Source, int X, int Y);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void Button3Click(QObject* Sender);
  void Button4Click(QObject* Sender);
  void Button5Click(QObject* Sender);

  // Runs ShellTreeView1Change as the tree's change event does. A close asked
  // for meanwhile ends its pass at once, and is honoured once it has
  // returned, after the box that shows its failure, if any.
  void ChangeFolder();
  void BuildThumbnails();
  // Appends the pictures at paths to the upload list, each read by a
  // thumbnail pass as a folder's are; a close asked for meanwhile is
  // handled as during a folder's pass.
  void AddDroppedFiles(const std::vector<std::string>& paths);
  // Decodes the picture at path for the preview and shows it. Inside the
  // event loop the decode runs on a thread of its own while the window
  // handles its events, and a newer selection, a folder change or a close
  // abandons it; outside, it is done before this returns.
  void ShowPreview(const std::string& path);
  // Shows the picture that the last selection event of a change asked for,
  // once the input queued behind the change has been delivered.
  void ShowAskedPreview();

  // State the handlers keep, for whoever needs to watch it.
  QProgressBar* ProgressBar() const { return FProgressBar; }
  bool FolderReady() const { return FFolderReady(); }
  const TKeptPictures& KeptPictures() const { return *FKeptPictures; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool PreviewWanted(const TListView& list);
  std::string TakeAskedPreview();
  void DeferAskedPreview(unsigned change);
  void ResamplePreview();
  TPreviewRunner::TEnd ShowOnePreview(const std::string& path);
  StretchSize PreviewStretchHere() const;
  void CreateControls();
  void CreateScrollBox();
  void CreateLists();
  void CreateButtons();
  void NameControls();
  void NameForScreenReaders();
  void ConnectEvents();
  void ConnectKeys();
  void CloseIfAsked();
  // Runs a thumbnail pass over paths, as the window runs it, handing each
  // finished file to on_file; the window reads, and the progress bar counts
  // the files, until it ends.
  void RunPass(const std::vector<std::string>& paths, const TPassRunner::FileHandler& on_file);
  void AppendDroppedFiles(const std::vector<std::string>& paths);
  // The files another program's drag offers, when each is a picture file of
  // a listed kind; none otherwise.
  std::optional<std::vector<std::string>> DroppedPictures(const QMimeData* payload);
  // True when a folder change is acted on: not while the window is made,
  // nor during a pass, nor once it is being freed.
  bool FFolderReady() const { return FState == TFormState::kIdle; }

  QProgressBar* FProgressBar = nullptr;
  // What the thumbnail passes of this run made of each file; a pass that
  // outlives the window, finishing a slow read, keeps it as long as it needs.
  std::shared_ptr<TKeptPictures> FKeptPictures;
  // Runs each pass on a thread of its own while the window handles its events.
  TPassRunner FPassRunner;
  // The preview's own decoders, never those of the pass, the bitmap they
  // decode into (the storage of the picture shown before, which Image1
  // hands back) and their large buffers, kept from picture to picture.
  std::unique_ptr<TBitmap> FPreviewSource;
  std::unique_ptr<TPictureDecoders> FPreviewDecoders;
  std::unique_ptr<LastPictureBlocks> FPreviewBlocks;
  // The file the latest selection event would show; none when it hid the
  // preview or asked for nothing.
  std::optional<std::string> FPreviewAsked;
  // Selection changes that asked for a picture so far: a deferred preview
  // that a later change superseded does nothing.
  unsigned FPreviewChanges = 0;
  // The latest change's turn came while a decode it abandoned was still
  // ending: the decode's handler takes FPreviewAsked up once it has.
  bool FPreviewDue = false;
  // Decodes the preview; FPreviewSource, FPreviewDecoders and FPreviewBlocks
  // are its thread's while it runs one.
  TPreviewRunner FPreviewRunner;
  // The file Image1 shows, decoded again should it need other pixels.
  std::string FPreviewShown;
  TFormState FState = TFormState::kCreating;
  // ChangeFolder calls under way; the tree may raise its event again inside.
  int FFolderChanges = 0;
  // A close request that came while a folder was read, honoured when the
  // handler that read it has returned.
  bool FCloseAsked = false;
  // What the last drag from another program was found to offer, so that
  // each move over the list does not look at its files again.
  QByteArray FDragUris;
  std::optional<std::vector<std::string>> FDragPictures;
  std::unique_ptr<TImageList> image_list_;
};

extern TForm1* Form1;
extern TForm2* Form2;
extern TImageFileList* ImageFiles;
// Set by the first click on either list; until then selections show no preview.
extern bool ListClicked;

// Sees each file the preview is about to decode, whichever decoder then
// reads it: tests hold the preview to the files it shows. An empty function
// stops watching.
void WatchPreviewDecodes(std::function<void(const std::string& path)> watch);

// Told of every row the preview's decoder begins, on the thread that
// decodes, and whether its decode had been abandoned by then (see
// StopSignal::probe): tests hold a decode at a row while the window goes on.
// An empty function stops watching.
void WatchPreviewRows(std::function<void(bool abandoned)> watch);

// Told, for the passes started from now on, of every row a decoder of the
// pass begins, on the thread that decodes (see TThumbnailPass's
// stop_probe): tests see how far a pass goes once it is stopped. An empty
// function stops watching.
void WatchPassRows(std::function<void(int index, bool ended)> watch);

}  // namespace pp
