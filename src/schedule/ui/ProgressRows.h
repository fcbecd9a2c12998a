#pragma once
// Row templates of the schedule. Each builder makes the row's widgets (named as the row's
// component expects) and its ProgressPreb; the controller fills them.
#include <QWidget>

namespace zuvo {

class ProgressPreb;

ProgressPreb* buildLessonButton(QWidget* parent);  // LessonPreb: LessonText, SelectImage
ProgressPreb* buildCourseHeading(QWidget* parent); // CoursePreb: CourseText, page_Content
ProgressPreb* buildPageRow(QWidget* parent); // PagePreb: NormalBG, LastBG, PageText, SelectAudioBtn
ProgressPreb* buildReviewButton(QWidget* parent); // ListBtnPreb: NormalBG, LastBG, PageText
ProgressPreb*
buildHomeworkHeading(QWidget* parent);       // HomeWorkPreb: HomeWordkText, HomeWordk_page_Content
ProgressPreb* buildGameRow(QWidget* parent); // GamePreb: GameText
ProgressPreb* buildSelectAudioRow(QWidget* parent); // SelectAudioPreb: AudioNameText

} // namespace zuvo
