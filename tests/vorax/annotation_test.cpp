// Annotations: creation, values per object type, deletion of annotations and
// of the columns they annotate, and the annotation file.
#include <cstdio>
#include <fstream>

#include "vrx_test_util.h"

namespace {

using Annotations = VrxFixture;

TEST_F(Annotations, ValuesFollowObjectsAndDefaults) {
  cols({1, 1, 1}, {0, 0, 0}, {1, 1, 1});
  row({1, 1, 1}, 'L', 2);
  ASSERT_EQ(VRXLnewlongannotation(env, lp, "stage", 5), 0);
  ASSERT_EQ(VRXLnewdblannotation(env, lp, "w", 0.5), 0);
  EXPECT_EQ(VRXLnewlongannotation(env, lp, "stage", 1), VRXERR_DUP_ENTRY);
  EXPECT_EQ(VRXLnewlongannotation(env, lp, "two words", 1), VRXERR_BAD_ARGUMENT);
  int idx[2] = {0, 2};
  vrxlong lv[2] = {11, 33};
  ASSERT_EQ(VRXLsetlongannotations(env, lp, 0, 1, 2, idx, lv), 0);
  int bad = 3;
  EXPECT_EQ(VRXLsetlongannotations(env, lp, 0, 1, 1, &bad, lv), VRXERR_INDEX_RANGE);
  EXPECT_EQ(VRXLsetlongannotations(env, lp, 0, 6, 1, idx, lv), VRXERR_BAD_ARGUMENT);
  vrxlong got[3] = {};
  ASSERT_EQ(VRXLgetlongannotations(env, lp, 0, 1, got, 0, 2), 0);
  EXPECT_EQ(got[0], 11);
  EXPECT_EQ(got[1], 5);
  EXPECT_EQ(got[2], 33);
  // deleting column 0 moves column 2's value to index 1
  int del = 0;
  ASSERT_EQ(VRXLdelcols(env, lp, del, del), 0);
  ASSERT_EQ(VRXLgetlongannotations(env, lp, 0, 1, got, 0, 1), 0);
  EXPECT_EQ(got[0], 5);
  EXPECT_EQ(got[1], 33);
  int which = -2;
  ASSERT_EQ(VRXLgetdblannotationindex(env, lp, "w", &which), 0);
  EXPECT_EQ(which, 0);
  EXPECT_NE(VRXLgetdblannotationindex(env, lp, "stage", &which), 0);
  EXPECT_EQ(which, -1);
  // deleting the long annotation leaves the num one
  ASSERT_EQ(VRXLdellongannotation(env, lp, 0, 0), 0);
  EXPECT_EQ(VRXLgetnumlongannotations(env, lp), 0);
  EXPECT_EQ(VRXLgetnumdblannotations(env, lp), 1);
  EXPECT_EQ(VRXLdellongannotation(env, lp, 0, 0), VRXERR_INDEX_RANGE);
}

TEST_F(Annotations, ValuesFollowDeletedSpecialOrderedSets) {
  cols({1, 1, 1}, {0, 0, 0}, {1, 1, 1});
  const char type[3] = {'1', '1', '1'};
  const vrxlong beg[3] = {0, 2, 4};
  const int idx[6] = {0, 1, 1, 2, 0, 2};
  const double wt[6] = {1, 2, 1, 2, 1, 2};
  ASSERT_EQ(VRXLaddsos(env, lp, 3, 6, type, beg, idx, wt, nullptr), 0);
  ASSERT_EQ(VRXLnewdblannotation(env, lp, "w", 0), 0);
  int which[2] = {0, 2};
  double val[2] = {1, 3};
  ASSERT_EQ(VRXLsetdblannotations(env, lp, 0, 3, 2, which, val), 0);
  // deleting the first set moves the third one's value to index 1
  ASSERT_EQ(VRXLdelsos(env, lp, 0, 0), 0);
  double got[2] = {-1, -1};
  ASSERT_EQ(VRXLgetdblannotations(env, lp, 0, 3, got, 0, 1), 0);
  EXPECT_EQ(got[0], 0);
  EXPECT_EQ(got[1], 3);
}

struct AnnotationFile : VrxFixture {
  std::string path = ::testing::TempDir() + "vrx_annotations.ann";
  void TearDown() override {
    std::remove(path.c_str());
    VrxFixture::TearDown();
  }
  void write(const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(AnnotationFile, WrittenFileReadsBackIntoAnotherProblem) {
  cols({1, 1}, {0, 0}, {1, 1});
  row({1, 1}, 'L', 1);
  ASSERT_EQ(VRXLnewdblannotation(env, lp, "cost", 1.5), 0);
  int one = 1, zero = 0;
  double v = -0.1;
  ASSERT_EQ(VRXLsetdblannotations(env, lp, 0, 1, 1, &one, &v), 0);
  ASSERT_EQ(VRXLsetdblannotations(env, lp, 0, 2, 1, &zero, &v), 0);
  ASSERT_EQ(VRXLwriteannotations(env, lp, path.c_str()), 0);
  EXPECT_EQ(VRXLwritebendersannotation(env, lp, path.c_str()), VRXERR_NOT_AVAILABLE);  // no partition annotation
  ASSERT_EQ(VRXLdeldblannotation(env, lp, 0, 0), 0);
  ASSERT_EQ(VRXLreadcopyannotations(env, lp, path.c_str()), 0);
  ASSERT_EQ(VRXLgetnumdblannotations(env, lp), 1);
  double got[2] = {};
  ASSERT_EQ(VRXLgetdblannotations(env, lp, 0, 1, got, 0, 1), 0);
  EXPECT_EQ(got[0], 1.5);
  EXPECT_EQ(got[1], -0.1);
  ASSERT_EQ(VRXLgetdblannotations(env, lp, 0, 2, got, 0, 0), 0);
  EXPECT_EQ(got[0], -0.1);
  char name[16];
  int surplus = 0;
  ASSERT_EQ(VRXLgetdblannotationname(env, lp, 0, name, sizeof name, &surplus), 0);
  EXPECT_STREQ(name, "cost");
}

TEST_F(AnnotationFile, BadFilesAreRefusedAndKeepTheAnnotations) {
  cols({1}, {0}, {1});
  ASSERT_EQ(VRXLnewlongannotation(env, lp, "keep", 3), 0);
  const struct {
    const char* text;
    int status;
  } cases[] = {
      {"", VRXERR_FILE_FORMAT},
      {"something else\n", VRXERR_FILE_FORMAT},
      {"VORAX annotations 1\nlong a 1\n1 0 2\n", VRXERR_FILE_FORMAT},        // no end
      {"VORAX annotations 1\nlong a x\nend\n", VRXERR_FILE_FORMAT},          // bad default
      {"VORAX annotations 1\nlong a 1\n7 0 2\nend\n", VRXERR_FILE_FORMAT},   // bad object type
      {"VORAX annotations 1\nnum a 1\n1 0 2 3\nend\n", VRXERR_FILE_FORMAT},  // extra word
      {"VORAX annotations 1\nlong a 1\n1 5 2\nend\n", VRXERR_INDEX_RANGE},   // column 5 does not exist
      {"VORAX annotations 1\nnum a 1\nend\nnum a 2\nend\n", VRXERR_DUP_ENTRY},
  };
  for (const auto& c : cases) {
    write(c.text);
    EXPECT_EQ(VRXLreadcopyannotations(env, lp, path.c_str()), c.status) << c.text;
    EXPECT_EQ(VRXLgetnumlongannotations(env, lp), 1) << c.text;
  }
  EXPECT_EQ(VRXLreadcopyannotations(env, lp, (path + ".missing").c_str()), VRXERR_FILE_OPEN);
}

}  // namespace
