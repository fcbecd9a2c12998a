#pragma once
// The shared builder of a message's detail page: text with links, pictures, sound, video,
// documents, the survey block, vote boxes and the reply thread. Student and teacher detail
// flows call the same operations; each adds one line to `Container` in call order. A line whose
// content is downloaded is created at once, empty, and filled when the download arrives.
#include "MessageRecords.h"
#include "MessageSeam.h"
#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class QWidget;

namespace zuvo {

class VideoPlayer;
class ZLabel;

class DetailsManager : public QObject {
    Q_OBJECT
  public:
    struct Parts {
        QWidget* screen = nullptr;
        QWidget* toolBar = nullptr;
        QWidget* promptImage = nullptr;
        QLabel* promptText = nullptr;
        QLabel* profilePicture = nullptr; // the picture widget inside ProfilePic
        QWidget* ProfilePic = nullptr;
        QWidget* Loading = nullptr;
    };
    explicit DetailsManager(const Parts& parts);
    ~DetailsManager() override;
    static DetailsManager* instance() { return s_instance.data(); }
    // The list controller that shows the open detail (student or teacher side).
    void setHost(MessageDetailHost* host);
    // The post now opened: its type, id, review status and sender.
    void openPost(const QString& type, const QString& id, const QString& status = {},
                  const QString& senderId = {}, const QString& senderName = {});

    // Text functions of every message list.
    static QString SplitDate(const QString& rawDate);
    static QString TopicDeleteSpace(const QString& OriTopic, bool addPrefix);
    static QString TopicShorten(const QLabel* textComponent, const QString& OriTopic);
    // The same for a text drawn in `box` with `font` (one line unless `wrap`).
    static QString TopicShorten(const QFont& font, const QRect& box, bool wrap,
                                const QString& OriTopic);

    // Attachments: the line kind by the lower-cased extension of a path.
    enum class LineKind { None, Picture, Sound, Video, Document };
    static LineKind kindOf(const QString& filePath);
    // Adds the line of the path's kind (nothing for an unknown kind).
    void InitAttachment(QWidget* Container, const QString& filePath, const QString& uploadName,
                        const QString& postDate);
    // Server anchors become link tags: "<a href=" -> "<link=", "</a>" -> "</link>".
    static QString AnchorsToLinks(QString content);

    // Documents are kept in this folder of the device ("storage/emulated/0/ZuvoApp/").
    static QString DocumentFolder();
    // The stored file name of a document: upload name + "_" + the post date without "-", "T",
    // ":" and "." and shortened by five characters + the extension. Names from the server are
    // reduced to a plain file name, so a file can never land outside the folder.
    static QString StoredDocumentName(const QString& uploadName, const QString& postDate,
                                      const QString& filePath = {});

    QLabel* InitDetailContent(QWidget* Container, const QString& text);
    ZLabel* InitDetailContent_Mesh(QWidget* Container, const QString& text);
    QLabel* InitDetailImage(QWidget* Container, const QString& path);
    QLabel* InitDetailImage(QWidget* Container, const QImage& tex);
    QPushButton* InitDetailAudio(QWidget* Container, const QString& path);
    QWidget* InitDetailVideo(QWidget* Container, const QString& path);
    QPushButton* InitDetailPDF(QWidget* Container, const QString& path, const QString& name,
                               const QString& date);
    QWidget* InitDetailLine(QWidget* Container);
    QWidget* InitDetailMessageBox(QWidget* Container, const QString& name, const QString& date,
                                  const QString& content, const QString& Account,
                                  const QString& statusId, bool reply, const QString& replyId);
    QWidget* InitDetailRepliedBox(QWidget* Container, const QString& name, const QString& date,
                                  const QString& content, const QString& Account,
                                  const QString& statusId);
    // A video line whose video cannot play says so on the line.
    static void ShowVideoFailure(QWidget* videoLine);
    // Leaving a detail: stops and forgets its video line (and silences its sounds).
    void CleanUp();
    static QByteArray GetBytes(const QString& path);
    // Removes every line under `Container`.
    static void ClearLines(QWidget* Container);

    // Survey and reply operations.
    // The calendar date of a server date ("2026-12-01T08:00:00"); invalid when it has none.
    static QDate SurveyDate(const QString& serverDate);
    // The vote-period line: the start of voting while it lies ahead, else the closing date
    // (or the ended text once it has passed).
    ZLabel* InitVotePeriod(QWidget* Container, const JsonNode& main);
    // The voting window of a survey, by today's date against its first and last day (either
    // may be missing: the window is then open on that side).
    enum class VoteWindow { NotStarted, Open, Ended };
    static VoteWindow voteWindow(const QString& firstDay, const QString& lastDay);
    // Voting has not started yet or has ended ("main" of a survey detail).
    static bool VotingClosed(const JsonNode& main);
    ZLabel* InitDetailVoteExpiredDate(QWidget* Container, const QString& date, bool isStart);
    QWidget* InitDetailCheckBox_Checked(QWidget* Container, const QString& title);
    QWidget* InitDetailCheckBox_UnChecked(QWidget* Container, const QString& title, int Id,
                                          bool isSingle);
    QPushButton* InitDetailSendButton(QWidget* Container, bool active);
    void SendResult(QWidget* container);
    QWidget* InitDetailVoteBox(QWidget* Container, const QString& title,
                               const QStringList& nameList, int maxMember);
    QWidget* InitSchoolDetailVoteBox(QWidget* Container, const QString& title, int TotalCount,
                                     int SingleCount);
    QPushButton* InitDetailVoteButton(QWidget* Container);
    QWidget* InitDetailField(QWidget* Container);
    void ConfirmSend();
    void CancelSend();
    // Option lines of a container, in screen order, and locking them.
    static QList<QWidget*> optionLines(QWidget* Container);
    static void lockOptions(QWidget* Container);

    // Shared values of the open detail.
    QPointer<QWidget> MultiPopOut;
    QPointer<QWidget> DownloadPopOut;
    QPointer<QLabel> DownloadPopOutText;
    QPointer<QWidget> CheckMemeberBox;
    QPointer<QWidget> toolBar;
    QPointer<QWidget> promptImage;
    QPointer<QLabel> promptText;
    QPointer<QWidget> ProfilePic;
    QPointer<QWidget> Loading;
    QString message;
    QString nowClickedId;
    QString nowTypeId;
    QString nowStatusId;
    QString nowClickedUserId;
    QString nowClickedUserName;
    QString nowReplyId = QStringLiteral("0");
    QPointer<VideoPlayer> media;
    QPointer<QWidget> playBtn;
    QPointer<QWidget> videoScreen;
    bool isIn = false;

  private:
    void addLine(QWidget* Container, QWidget* line, Qt::Alignment align = {});
    // Stops tracking the video line on show.
    void ForgetVideo();
    static void sizePicture(QLabel* line, const QImage& picture);
    void OpenDocument(const QString& path, const QString& name, const QString& date);
    void ShowDownloadNotice(bool saved);
    void LoadSenderPhoto(QLabel* photo, const QString& Account, const QString& statusId,
                         bool answerBox);
    void ReplyTyped(const QString& text, const QString& replyId);
    void ReopenDetail();
    void showLoading(bool on);

    static QPointer<DetailsManager> s_instance;
    QPointer<QWidget> m_screen;
    MessageDetailHost* m_host = nullptr;
};

} // namespace zuvo
